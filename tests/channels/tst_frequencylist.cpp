/*
 * Pins down the format of frequency list files and how reading and writing behave when they fail.
 * Most tests start from a plan whose channels are marked "old", read into it, and compare all 16
 * texts, so a channel wrongly changed or wrongly left alone shows up. The stream functions run on
 * a QBuffer or on a failing device, the file functions on a path in a temporary folder, and both
 * must agree in bytes and messages. Wrong numbers end in a ConversionError, trouble with files,
 * devices or line lengths in an InputOutputError. Numbers follow the locale in force, so
 * ScopedLocale comes before the calls that depend on it.
 */
#include "LocaleTable.h"
#include "PlanTexts.h"
#include "TestEnvironment.h"
#include "TestFiles.h"
#include "channels/FrequencyListFile.h"
#include "support/Errors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sixteen texts, all from `base`, except the "channel=text" pairs in `changes`.
QStringList withChanges(const QStringList &base, const QStringList &changes)
{
    QStringList texts = base;
    for (const QString &change : changes) {
        const int equals = change.indexOf(QLatin1Char('='));
        // The part before the first equals sign is the index and must be a channel that `base`
        // holds. What follows is kept whole, even if empty, and a later pair for the same channel
        // replaces an earlier one.
        texts[change.left(equals).toInt()] = change.mid(equals + 1);
    }
    return texts;
}

// "channel=text" pairs that give every channel the same text.
QStringList everyChannel(const QString &text)
{
    QStringList changes;
    for (int channel = 0; channel < ChannelCount; ++channel)
        changes << QStringLiteral("%1=%2").arg(channel).arg(text);
    return changes;
}

QStringList emptyPlan()
{
    return QStringList(ChannelCount, QString());
}

QString conversionMessage(const QString &token)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(token);
}

// Holds bytes that it never manages to read, and refuses every write.
class FailingDevice : public QIODevice
{
public:
    // A size above zero keeps the device from looking empty, so a reader has to attempt a read and
    // meet the failure instead of stopping at the end of the data.
    qint64 size() const override { return 100; }

protected:
    qint64 readData(char *, qint64) override
    {
        // The error string is set before -1 is returned, because it is the text the caller is
        // expected to pass on in its exception.
        setErrorString(QStringLiteral("device lost"));
        return -1;
    }
    qint64 writeData(const char *, qint64) override
    {
        setErrorString(QStringLiteral("device full"));
        return -1;
    }
};

} // namespace

class TestFrequencyList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void write_data();
    void write();
    void roundTrip_data();
    void roundTrip();
    void everyLocaleSavesAFileThatOpensAgain_data();
    void everyLocaleSavesAFileThatOpensAgain();
    void saveReplacesAnExistingFile();
    void failedSaveKeepsTheOldFile();
    void saveToAnImpossiblePathThrows_data();
    void saveToAnImpossiblePathThrows();
    void loadFromAnImpossiblePathThrows_data();
    void loadFromAnImpossiblePathThrows();
    void badInputEndsCleanly_data();
    void badInputEndsCleanly();
    void deviceFailuresAreReported();
};

void TestFrequencyList::read_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("contents");
    // `changes` lists only the channels that the file sets; the others must keep their "old" text.
    // An empty `error` means that no ConversionError may be thrown.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("error");

    const QLocale point = pointLocale();
    QTest::newRow("a frequency alone goes to channel 0")
        << point << QByteArray("461.025\n") << QStringList {QStringLiteral("0=461.0250")}
        << QString();
    // The number 5 directs the first frequency to channel 5, and the line without a channel goes
    // to the one after it, 6.
    QTest::newRow("a channel number sets the channel of the following lines")
        << point << QByteArray("5 462.5\n462.6\n")
        << QStringList {QStringLiteral("5=462.5000"), QStringLiteral("6=462.6000")} << QString();
    QTest::newRow("a comma joins channel and frequency")
        << point << QByteArray("5,462.5\n") << QStringList {QStringLiteral("5=462.5000")}
        << QString();
    // If a line has a blank, the cut is made there and not at the comma. The first token is then
    // "5,", which still reads as 5 once the comma is dropped.
    QTest::newRow("comma and blank cut at the blank and drop the comma as thousands separator")
        << point << QByteArray("5, 462.5\n") << QStringList {QStringLiteral("5=462.5000")}
        << QString();
    QTest::newRow("a tab joins channel and frequency")
        << point << QByteArray("5\t462.5\n") << QStringList {QStringLiteral("5=462.5000")}
        << QString();
    QTest::newRow("a remark after the frequency is not looked at")
        << point << QByteArray("0 461.0250 remark, not a number\n")
        << QStringList {QStringLiteral("0=461.0250")} << QString();
    QTest::newRow("a second number after a frequency is not looked at")
        << point << QByteArray("462.5 463.5\n") << QStringList {QStringLiteral("0=462.5000")}
        << QString();
    // 900 lies above the valid range, so nothing is stored and the position does not advance. It
    // already stands at 3, though, which is why 462.6 lands in channel 3 and not in 0 or 4.
    QTest::newRow("an invalid frequency still sets the next channel")
        << point << QByteArray("3 900\n462.6\n") << QStringList {QStringLiteral("3=462.6000")}
        << QString();
    // Channels run from 0 to 15, so 16 is tried as a frequency instead. It is below 100 and is
    // passed over without an error; 461 is then just a remark.
    QTest::newRow("16 is neither a channel nor a valid frequency")
        << point << QByteArray("16 461\n") << QStringList() << QString();
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and 0.5 becomes 0. Rounding
    // halves up would send the first to channel 3 and the last to channel 1.
    QTest::newRow("channel 2.5 rounds to 2")
        << point << QByteArray("2.5 461\n") << QStringList {QStringLiteral("2=461.0000")}
        << QString();
    QTest::newRow("channel 3.5 rounds to 4")
        << point << QByteArray("3.5 461\n") << QStringList {QStringLiteral("4=461.0000")}
        << QString();
    QTest::newRow("channel 0.5 rounds to 0")
        << point << QByteArray("0.5 461\n") << QStringList {QStringLiteral("0=461.0000")}
        << QString();
    // By the same rounding 15.5 becomes 16, which is past the last channel, so the number is tried
    // as a frequency and found too low.
    QTest::newRow("15.5 is neither a channel nor a valid frequency")
        << point << QByteArray("15.5 461\n") << QStringList() << QString();
    // Channel 15 moves the position to 16. It does not wrap around, so channel 0 keeps its old
    // text.
    QTest::newRow("after channel 15 a line without channel number is ignored")
        << point << QByteArray("15 461\n462\n") << QStringList {QStringLiteral("15=461.0000")}
        << QString();
    QTest::newRow("a seventeenth frequency is ignored")
        << point << QByteArray("461\n").repeated(16) + QByteArray("462\n")
        << everyChannel(QStringLiteral("461.0000")) << QString();
    QTest::newRow("comments, empty lines and an indented comment are skipped")
        << point << QByteArray("; comment\n\n   ; indented 400\n462\n")
        << QStringList {QStringLiteral("0=462.0000")} << QString();
    // Trimming comes before the cut into tokens. The tab and blank in front of 5 would otherwise
    // leave an empty first token, which is an error.
    QTest::newRow("CR LF line ends and controls around a line are trimmed")
        << point << QByteArray("4 461.15\r\n\t 5 462 \x01\r\n")
        << QStringList {QStringLiteral("4=461.1500"), QStringLiteral("5=462.0000")} << QString();
    QTest::newRow("the last line needs no line end")
        << point << QByteArray("4 461.15") << QStringList {QStringLiteral("4=461.1500")}
        << QString();
    QTest::newRow("a number with exponent is a number")
        << point << QByteArray("4 4.6115e2\n") << QStringList {QStringLiteral("4=461.1500")}
        << QString();
    // Since 5 is a channel number, a frequency must follow. The missing one is converted as an
    // empty token, so the message quotes nothing between its quotation marks.
    QTest::newRow("a channel number alone leaves an empty frequency token")
        << point << QByteArray("5\n") << QStringList() << conversionMessage(QString());
    // One separator is cut, not a run of them: between the two blanks lies an empty token, and
    // that one is converted.
    QTest::newRow("two blanks give an empty token")
        << point << QByteArray("5  462.5\n") << QStringList() << conversionMessage(QString());
    QTest::newRow("a leading comma gives an empty first token")
        << point << QByteArray(",462.5\n") << QStringList() << conversionMessage(QString());
    QTest::newRow("a word is quoted in the error") << point << QByteArray("abc\n") << QStringList()
                                                   << conversionMessage(QStringLiteral("abc"));
    QTest::newRow("a number in quotes is no number")
        << point << QByteArray("\"462.5\"\n") << QStringList()
        << conversionMessage(QStringLiteral("\"462.5\""));
    // Lines take effect as they are read and nothing is rolled back: channel 4 has its new text,
    // while the line for channel 5 after the error is not reached.
    QTest::newRow("an error stops reading and keeps the channels already set")
        << point << QByteArray("4 461.15\nabc\n5 462\n")
        << QStringList {QStringLiteral("4=461.1500")} << conversionMessage(QStringLiteral("abc"));
    // The mark is decoded as U+FEFF and stays glued to the first token, so the token is no number.
    // The literal is in two pieces because the hex escape would otherwise take the digits 461 as
    // its own.
    QTest::newRow("a UTF-8 byte-order mark spoils the first line")
        << point
        << QByteArray("\xEF\xBB\xBF"
                      "461.025\n")
        << QStringList() << conversionMessage(QStringLiteral("\uFEFF461.025"));

    const QLocale comma = commaLocale();
    // Here the comma belongs to the number and cannot also separate, so "461,2" is one frequency
    // and not a channel with a frequency.
    QTest::newRow("decimal comma locale keeps the comma inside a frequency")
        << comma << QByteArray("4 461,15\n461,2\n")
        << QStringList {QStringLiteral("4=461,1500"), QStringLiteral("5=461,2000")} << QString();
    QTest::newRow("decimal comma locale still cuts at a tab")
        << comma << QByteArray("4\t461,15\n") << QStringList {QStringLiteral("4=461,1500")}
        << QString();
    // With the point dropped, 462.5 reads as 4625, which is a number but out of range. There is no
    // error, the position stays at 5, and the next line fills that channel.
    QTest::newRow("decimal comma locale takes a point as thousands separator")
        << comma << QByteArray("5 462.5\n462,6\n") << QStringList {QStringLiteral("5=462,6000")}
        << QString();

    // The separators of Arabic have no Latin-1 byte; such files are UTF-8.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    // D9 AB is the decimal separator U+066B and D9 AC the thousands separator U+066C. The latter
    // is dropped wherever it stands, so 4, separator, 61, decimal separator, 5 gives 461.5.
    QTest::newRow("a UTF-8 file in a locale beyond Latin-1")
        << arabic
        << QByteArray("0 461\xD9\xAB"
                      "0250\r\n1 4\xD9\xAC"
                      "61\xD9\xAB"
                      "5\r\n")
        << QStringList {QStringLiteral("0=461\u066B0250"), QStringLiteral("1=461\u066B5000")}
        << QString();
    QTest::newRow("valid UTF-8 beyond ASCII is read as UTF-8")
        << point << QByteArray("x\xC3\xA9\n") << QStringList()
        << conversionMessage(QStringLiteral("x\u00E9"));
    // A lone E9 is not valid UTF-8, so it is read as one character of its own, giving the same
    // message as the two-byte form in the row before.
    QTest::newRow("other bytes beyond ASCII are 8-bit text")
        << point << QByteArray("x\xE9\n") << QStringList()
        << conversionMessage(QStringLiteral("x\u00E9"));
    // The first line is valid UTF-8 by itself, yet its two bytes come out as two characters. The
    // encoding therefore has to be settled for the whole file before the first line is
    // interpreted.
    QTest::newRow("one line that is not UTF-8 makes all of the file 8-bit text")
        << point << QByteArray("x\xC3\xA9\n\xE9\n") << QStringList()
        << conversionMessage(QStringLiteral("x\u00C3\u00A9"));
    // The token has 1,000,001 characters, still under the line limit of 1,048,576, so this is a
    // conversion error and not a line that is too long. The message keeps 40 characters and an
    // ellipsis.
    QTest::newRow("a token of a megabyte is quoted in 40 characters")
        << point << QByteArray("4").repeated(1000 * 1000) + QByteArray("x\n") << QStringList()
        << conversionMessage(QString(40, QLatin1Char('4')) + QChar(0x2026));
}

void TestFrequencyList::read()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, changes);
    QFETCH(QString, error);

    const ScopedLocale scopedLocale(locale);
    const QStringList expected = withChanges(markedPlan(QStringLiteral("old")), changes);

    ChannelTexts fromBuffer = channelTextsOf(markedPlan(QStringLiteral("old")));
    QBuffer buffer(&contents);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString message;
    try {
        readFrequencyList(buffer, fromBuffer);
    } catch (const ConversionError &conversionError) {
        message = conversionError.message();
    }
    QCOMPARE(message, error);
    // Compared after an error as well, since the channels set before it are part of the expected
    // result.
    QCOMPARE(listOf(fromBuffer), expected);

    // A real file gives the same result and the same message.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    QVERIFY(writeFileBytes(path, contents));
    ChannelTexts fromFile = channelTextsOf(markedPlan(QStringLiteral("old")));
    // Without this a message left from the buffer run would hide that the file run threw nothing.
    message.clear();
    try {
        loadFrequencyListFile(path, fromFile);
    } catch (const ConversionError &conversionError) {
        message = conversionError.message();
    }
    QCOMPARE(message, error);
    QCOMPARE(listOf(fromFile), expected);
}

void TestFrequencyList::write_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("expected");

    const QLocale point = pointLocale();
    QTest::newRow("US standard gives 16 lines in normal form")
        << point << usaStandardPlan()
        << QByteArray("0 461.0250\r\n1 461.0250\r\n2 461.0750\r\n3 461.1000\r\n4 461.1500\r\n"
                      "5 462.1250\r\n6 462.3750\r\n7 462.4000\r\n8 464.5000\r\n9 464.5500\r\n"
                      "10 464.6000\r\n11 464.6250\r\n12 464.6500\r\n13 464.7000\r\n"
                      "14 464.7250\r\n15 464.7500\r\n");
    // 99.9999 is just under the lowest valid frequency of 100, so neither text is written, and the
    // result is an empty file rather than an error.
    QTest::newRow("no valid channel gives no bytes")
        << point << withChanges(emptyPlan(), {QStringLiteral("0=abc"), QStringLiteral("1=99.9999")})
        << QByteArray();
    // Validity is judged on the number before it is shortened to four decimals: 800.00004 would
    // print as 800.0000 but is left out. The limits 100 and 800 themselves are valid. Channel
    // numbers are written, so gaps survive a later load.
    QTest::newRow("only valid channels are written, a unit is dropped")
        << point
        << withChanges(emptyPlan(),
                       {QStringLiteral("2=462.5 MHz"), QStringLiteral("3=800.00004"),
                        QStringLiteral("9=100"), QStringLiteral("15=800")})
        << QByteArray("2 462.5000\r\n9 100.0000\r\n15 800.0000\r\n");
    QTest::newRow("decimal comma locale writes a decimal comma")
        << commaLocale() << withChanges(emptyPlan(), {QStringLiteral("0=461,025")})
        << QByteArray("0 461,0250\r\n");
    QTest::newRow("a separator beyond Latin-1 is written in UTF-8")
        << QLocale(QLocale::Persian, QLocale::Iran)
        << withChanges(emptyPlan(), {QStringLiteral("3=461\u066B025")})
        << QByteArray("3 461\xD9\xAB"
                      "0250\r\n");
}

void TestFrequencyList::write()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, expected);

    const ScopedLocale scopedLocale(locale);
    QByteArray written;
    QBuffer buffer(&written);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    writeFrequencyList(buffer, channelTextsOf(texts));
    QCOMPARE(written, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    saveFrequencyListFile(path, channelTextsOf(texts));
    // The bytes must match the buffer's exactly, so the CR LF line ends may not be translated
    // again on their way into the file.
    QCOMPARE(readFileBytes(path), expected);
}

void TestFrequencyList::roundTrip_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");

    // None of these three is a valid frequency, so they are not saved. They are still expected
    // after loading, because a load leaves channels that the file does not mention as they are.
    const QStringList oddTexts
        = {QStringLiteral("1=abc"), QStringLiteral("4=800.00004"), QStringLiteral("6=99")};
    QTest::newRow("decimal point locale")
        << pointLocale()
        << withChanges(emptyPlan(),
                       QStringList {QStringLiteral("0=461.025"), QStringLiteral("3=462.5 MHz"),
                                    QStringLiteral("15=800")}
                           + oddTexts)
        << withChanges(emptyPlan(),
                       QStringList {QStringLiteral("0=461.0250"), QStringLiteral("3=462.5000"),
                                    QStringLiteral("15=800.0000")}
                           + oddTexts);
    QTest::newRow("decimal comma locale")
        << commaLocale()
        << withChanges(emptyPlan(),
                       QStringList {QStringLiteral("0=461,025"), QStringLiteral("3=462,5 MHz"),
                                    QStringLiteral("15=800")}
                           + oddTexts)
        << withChanges(emptyPlan(),
                       QStringList {QStringLiteral("0=461,0250"), QStringLiteral("3=462,5000"),
                                    QStringLiteral("15=800,0000")}
                           + oddTexts);
}

void TestFrequencyList::roundTrip()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);

    const ScopedLocale scopedLocale(locale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    ChannelTexts plan = channelTextsOf(texts);
    saveFrequencyListFile(path, plan);
    // It loads into the same plan that was saved. With a fresh plan the invalid texts would be
    // gone, and the test could not tell whether loading leaves them alone.
    loadFrequencyListFile(path, plan);
    QCOMPARE(listOf(plan), expected);
}

void TestFrequencyList::everyLocaleSavesAFileThatOpensAgain_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const SeparatorLocale &row : separatorLocales())
        QTest::newRow(row.name.constData()) << row.locale;
}

void TestFrequencyList::everyLocaleSavesAFileThatOpensAgain()
{
    QFETCH(QLocale, locale);
    const ScopedLocale scopedLocale(locale);
    const QString point = locale.decimalPoint();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));

    saveFrequencyListFile(path, channelTextsOf(usaStandardPlan()));
    const QByteArray written = readFileBytes(path);
    // Counting line ends works for any separator and shows that no channel was dropped as invalid.
    // The exact bytes are compared only where the decimal separator is a point.
    QCOMPARE(written.count('\n'), ChannelCount);
    if (point == QLatin1String("."))
        QCOMPARE(written,
                 QByteArray("0 461.0250\r\n1 461.0250\r\n2 461.0750\r\n"
                            "3 461.1000\r\n4 461.1500\r\n5 462.1250\r\n"
                            "6 462.3750\r\n7 462.4000\r\n8 464.5000\r\n"
                            "9 464.5500\r\n10 464.6000\r\n11 464.6250\r\n"
                            "12 464.6500\r\n13 464.7000\r\n14 464.7250\r\n"
                            "15 464.7500\r\n"));

    // A marked plan instead of the saved one: a line that does not read back leaves "old" in its
    // channel and cannot pass as a success.
    ChannelTexts plan = channelTextsOf(markedPlan(QStringLiteral("old")));
    loadFrequencyListFile(path, plan);
    QStringList expected = QStringLiteral("461.0250 461.0250 461.0750 461.1000 461.1500 462.1250 "
                                          "462.3750 462.4000 464.5000 464.5500 464.6000 464.6250 "
                                          "464.6500 464.7000 464.7250 464.7500")
                               .split(QLatin1Char(' '));
    // The expected texts are written with points, and only the decimal separator differs between
    // locales; digits stay ASCII and no thousands separator appears.
    expected.replaceInStrings(QStringLiteral("."), point);
    QCOMPARE(listOf(plan), expected);
}

void TestFrequencyList::saveReplacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    QVERIFY(writeFileBytes(path, QByteArray("0 461.0250\r\n1 462.0000\r\n")));
    // An empty plan writes no bytes, so whatever remained of the former contents would be seen.
    // The folder listing then shows that no temporary file was left beside it.
    saveFrequencyListFile(path, channelTextsOf(emptyPlan()));
    QCOMPARE(readFileBytes(path), QByteArray());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("plan.frq")});
}

void TestFrequencyList::failedSaveKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    const ScopedLocale scopedLocale(pointLocale());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    const QByteArray old("3 462.0000\r\n");
    QVERIFY(writeFileBytes(path, old));

    QString message;
    {
        // The first line alone, "0 461.0250" with CR LF, takes 12 bytes, so a limit of 8 makes the
        // write fail after the file could be created. The inner block confines the limit to the
        // save, away from the checks that follow.
        const ScopedFileSizeLimit limit(8);
        try {
            saveFrequencyListFile(path, channelTextsOf(usaStandardPlan()));
        } catch (const InputOutputError &error) {
            message = error.message();
        }
    }
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.startsWith(QStringLiteral("Cannot write frequency list file")),
             qPrintable(message));
    // A failed save must leave the former plan byte for byte, which rules out emptying the target
    // before the new contents are complete. No partial file may stay in the folder either.
    QCOMPARE(readFileBytes(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("plan.frq")});
#else
    QSKIP("needs a file size limit");
#endif
}

void TestFrequencyList::saveToAnImpossiblePathThrows_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("the parent is a regular file") << QStringLiteral("file/plan.frq");
    QTest::newRow("the path is a folder") << QStringLiteral("folder");
    QTest::newRow("the file is read-only") << QStringLiteral("read-only.frq");
}

void TestFrequencyList::saveToAnImpossiblePathThrows()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    QVERIFY(writeFileBytes(dir.filePath(QStringLiteral("file")), QByteArray("keep")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString readOnly = dir.filePath(QStringLiteral("read-only.frq"));
    QVERIFY(writeFileBytes(readOnly, QByteArray("old plan")));
    // Permission to write in the folder is not enough: a save that swaps in a new file could
    // replace a read-only one, so this row requires the save to refuse it.
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QString path = dir.filePath(relativePath);

    QString message;
    try {
        saveFrequencyListFile(path, channelTextsOf(usaStandardPlan()));
    } catch (const InputOutputError &error) {
        message = error.message();
    }
    // Only the start is compared, because the reason after the colon depends on the system.
    // "Cannot create" tells this case from the "Cannot write" of a save that fails midway.
    QVERIFY2(message.startsWith(QStringLiteral("Cannot create frequency list file \"%1\": ")
                                    .arg(QDir::toNativeSeparators(path))),
             qPrintable(message));
    // All three obstacles are set up and checked for every row, so damage to one that the row does
    // not aim at is noticed too.
    QCOMPARE(readFileBytes(dir.filePath(QStringLiteral("file"))), QByteArray("keep"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    QCOMPARE(readFileBytes(readOnly), QByteArray("old plan"));
}

void TestFrequencyList::loadFromAnImpossiblePathThrows_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("the file is missing") << QStringLiteral("missing.frq") << false;
    QTest::newRow("the path is a folder") << QStringLiteral("folder") << true;
}

void TestFrequencyList::loadFromAnImpossiblePathThrows()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, isFolder);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(relativePath);
    // The probe opens the same path in the same mode to obtain the system's own wording, which the
    // message for the missing file must quote. It also confirms that the path really cannot be
    // opened.
    QFile probe(path);
    QVERIFY(!probe.open(QIODevice::ReadOnly));

    ChannelTexts plan = channelTextsOf(markedPlan(QStringLiteral("old")));
    QString message;
    try {
        loadFrequencyListFile(path, plan);
    } catch (const InputOutputError &error) {
        message = error.message();
    }
    QCOMPARE(message,
             isFolder ? QDir::toNativeSeparators(path) + QStringLiteral(" is not a regular file")
                      : QStringLiteral("Cannot open frequency list file \"%1\": %2")
                            .arg(QDir::toNativeSeparators(path), probe.errorString()));
    QCOMPARE(listOf(plan), markedPlan(QStringLiteral("old")));
}

void TestFrequencyList::badInputEndsCleanly_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("changes");

    // This must stay equal to the 1048576 named in the error message that the test looks for.
    const int longest = 1024 * 1024;
    QByteArray random(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20150107);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    QTest::newRow("random bytes") << random << QStringLiteral("any") << QStringList();
    QTest::newRow("one endless line of digits")
        << QByteArray(3 * longest, '4') << QStringLiteral("too long") << QStringList();
    QTest::newRow("a file of zero bytes without line end")
        << QByteArray(3 * longest, '\0') << QStringLiteral("too long") << QStringList();
    // Padding brings the first line to exactly 1,048,576 characters without its line end. The
    // blanks do not disturb the numbers, and the following line is read as usual.
    QTest::newRow("a line of the longest length allowed is read")
        << QByteArray("4 461").leftJustified(longest, ' ') + QByteArray("\n5 462\n")
        << QStringLiteral("read")
        << QStringList {QStringLiteral("4=461.0000"), QStringLiteral("5=462.0000")};
    // One character more refuses the file: channel 4 is not set although its numbers stand at the
    // start of the line, and the valid second line is not used.
    QTest::newRow("a line one character longer is refused")
        << QByteArray("4 461").leftJustified(longest + 1, ' ') + QByteArray("\n5 462\n")
        << QStringLiteral("too long") << QStringList();
    // The length 14 is given because the text contains zero bytes, at which a plain C string would
    // end. The pieces are split so that a digit after \0 is not taken into the octal escape. FF FE
    // is not valid UTF-8, so the first token begins with two odd characters and cannot be
    // converted.
    QTest::newRow("a UTF-16 byte-order mark") << QByteArray("\xFF\xFE"
                                                            "4\0 \0"
                                                            "4\0"
                                                            "6\0"
                                                            "1\0\n\0",
                                                            14)
                                              << QStringLiteral("conversion") << QStringList();
    // The first 16 lines fill the channels, and the remaining 499,984 have to be passed over
    // without an error.
    QTest::newRow("a huge file of valid lines")
        << QByteArray("461\n").repeated(500 * 1000) << QStringLiteral("read")
        << everyChannel(QStringLiteral("461.0000"));
}

void TestFrequencyList::badInputEndsCleanly()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, outcome);
    QFETCH(QStringList, changes);

    const ScopedLocale scopedLocale(pointLocale());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.frq"));
    QVERIFY(writeFileBytes(path, contents));
    ChannelTexts plan = channelTextsOf(markedPlan(QStringLiteral("old")));
    QString result = QStringLiteral("read");
    try {
        loadFrequencyListFile(path, plan);
    } catch (const ConversionError &) {
        result = QStringLiteral("conversion");
    } catch (const InputOutputError &error) {
        // Another input or output error keeps its full message as the result, so a failed
        // comparison shows what really happened.
        result = error.message().endsWith(QStringLiteral("is longer than 1048576 characters"))
            ? QStringLiteral("too long")
            : error.message();
    }
    // For random bytes no particular result is required, only that loading returns or throws one
    // of the two expected types. Another exception type would not be caught and would fail the
    // test.
    if (outcome == QStringLiteral("any"))
        return;
    QCOMPARE(result, outcome);
    QCOMPARE(listOf(plan), withChanges(markedPlan(QStringLiteral("old")), changes));
}

void TestFrequencyList::deviceFailuresAreReported()
{
    FailingDevice device;
    QVERIFY(device.open(QIODevice::ReadWrite));
    ChannelTexts plan = channelTextsOf(markedPlan(QStringLiteral("old")));
    QString readMessage;
    try {
        readFrequencyList(device, plan);
    } catch (const InputOutputError &error) {
        readMessage = error.message();
    }
    // The device's own text is expected unchanged: the stream functions know no path, so they have
    // none to add.
    QCOMPARE(readMessage, QStringLiteral("device lost"));
    // A read that fails before the first line must not touch the plan.
    QCOMPARE(listOf(plan), markedPlan(QStringLiteral("old")));

    QString writeMessage;
    try {
        writeFrequencyList(device, channelTextsOf(usaStandardPlan()));
    } catch (const InputOutputError &error) {
        writeMessage = error.message();
    }
    QCOMPARE(writeMessage, QStringLiteral("device full"));
}

QTEST_GUILESS_MAIN(TestFrequencyList)
#include "tst_frequencylist.moc"
