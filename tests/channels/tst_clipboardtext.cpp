#include "TestEnvironment.h"
#include "channels/ClipboardText.h"

#include <QTest>

namespace {
// "a|b" for a list of two texts, keeping the rows short.
QStringList fields(const char *joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'));
}
} // namespace

class TestClipboardText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFrequencyOfEachLine_data();
    void readsFrequencyOfEachLine();
    void lineBreakDecidesWherePasteGoes_data();
    void lineBreakDecidesWherePasteGoes();
    void copiedCellsPasteBack();
    void statusText_data();
    void statusText();
};

void TestClipboardText::readsFrequencyOfEachLine_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("frequencies");
    QTest::addColumn<int>("linesWithout");

    const QLocale point = pointLocale();
    const QLocale comma = commaLocale();
    QTest::newRow("one column, CR LF, last line ended") << point << "461.025\r\n462.5\r\n463\r\n"
                                                        << fields("461.025|462.5|463") << 0;
    QTest::newRow("last line not ended")
        << point << "461.025\n462.5" << fields("461.025|462.5") << 0;
    QTest::newRow("tab rows with labels before the frequency")
        << point << "CH 00\t461.0250\tNorth\nCH 01\t462.1250\tSouth\n"
        << fields("461.0250|462.1250") << 0;
    QTest::newRow("channel number is no frequency, the next field is")
        << point << "1\t461.025\n2\t462.5\n"
        << fields("461.025|462.5") << 0;
    QTest::newRow("csv in en_US") << point << "Tower,461.025,12.5\nBase,462.5,25\n"
                                  << fields("461.025|462.5") << 0;
    QTest::newRow("csv in de_DE splits at semicolons, not at the decimal comma")
        << comma << "Turm;461,025;12,5\nBasis;462,5;25\n"
        << fields("461,025|462,5") << 0;
    QTest::newRow("quoted csv fields") << point << "\"Tower, north\",\"461.025\"\n"
                                       << fields("461.025") << 0;
    QTest::newRow("a unit after the number counts as the table's rule says")
        << point << "461.025 MHz\n"
        << fields("461.025 MHz") << 0;
    QTest::newRow("lines without a frequency are counted")
        << point << "Channel\tFrequency\n461.025\n\n99.9\nabc\n462.5\n"
        << fields("461.025|462.5") << 4;
    QTest::newRow("an empty clipboard holds no line") << point << "" << QStringList() << 0;
    QTest::newRow("800.00004 is not valid") << point << "800.00004\n800\n" << fields("800") << 1;
    QTest::newRow("de_DE reads a point number by its own rule") << comma << "461.025\n"
                                                                << QStringList() << 1;
}

void TestClipboardText::readsFrequencyOfEachLine()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QStringList, frequencies);
    QFETCH(int, linesWithout);
    const ScopedLocale scoped(locale);

    const PastedFrequencies pasted = readPastedText(text);
    QCOMPARE(pasted.frequencies, frequencies);
    QCOMPARE(pasted.linesWithout, linesWithout);
}

void TestClipboardText::lineBreakDecidesWherePasteGoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("intoCells");
    QTest::newRow("one line") << "461.025" << false;
    QTest::newRow("one line with its break, as a spreadsheet copies a cell") << "461.025\n" << true;
    QTest::newRow("two lines") << "461.025\r\n462.5" << true;
    QTest::newRow("old Mac line end") << "461.025\r462.5" << true;
}

void TestClipboardText::lineBreakDecidesWherePasteGoes()
{
    QFETCH(QString, text);
    QFETCH(bool, intoCells);
    QCOMPARE(holdsLineBreak(text), intoCells);
}

void TestClipboardText::copiedCellsPasteBack()
{
    const ScopedLocale scoped(pointLocale());
    const QStringList cells
        = {QStringLiteral("461.0250"), QStringLiteral("461.150"), QStringLiteral("462.5 MHz")};
    const QString text = copiedCellsText(cells);
    QCOMPARE(text, QStringLiteral("461.0250\n461.150\n462.5 MHz\n"));
    QCOMPARE(readPastedText(text).frequencies, cells);
    // One cell stays a line of its own, to be pasted as typed text.
    QCOMPARE(copiedCellsText({QStringLiteral("abc")}), QStringLiteral("abc"));
}

void TestClipboardText::statusText_data()
{
    QTest::addColumn<int>("pasted");
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("linesWithout");
    QTest::addColumn<QString>("status");
    QTest::newRow("all pasted") << 12 << 12 << 0 << "Pasted 12 lines.";
    QTest::newRow("one line") << 1 << 1 << 0 << "Pasted 1 line.";
    QTest::newRow("some held no frequency")
        << 12 << 12 << 3 << "Pasted 12 lines; 3 lines held no frequency.";
    QTest::newRow("more than the table holds")
        << 16 << 20 << 0 << "Pasted 16 of 20 lines: the table holds 16 channels.";
    QTest::newRow("both") << 11 << 20 << 1
                          << "Pasted 11 of 20 lines: the table holds 16 channels; 1 line held no "
                             "frequency.";
    QTest::newRow("nothing held a frequency")
        << 0 << 0 << 2 << "Pasted 0 lines; 2 lines held no frequency.";
}

void TestClipboardText::statusText()
{
    QFETCH(int, pasted);
    QFETCH(int, offered);
    QFETCH(int, linesWithout);
    QFETCH(QString, status);
    QCOMPARE(pasteStatusText(pasted, offered, linesWithout), status);
}

QTEST_GUILESS_MAIN(TestClipboardText)
#include "tst_clipboardtext.moc"
