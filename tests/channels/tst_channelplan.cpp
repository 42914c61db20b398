#include "DecimalTesting.h"
#include "LocaleTable.h"
#include "TestEnvironment.h"
#include "channels/ChannelPlan.h"

#include <QStringList>
#include <QTest>

namespace {
// A table written as one letter per channel, '.' for an empty text, keeps the rows readable.
ChannelTexts lettersToTexts(const QString &letters)
{
    ChannelTexts texts;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const QChar letter = letters.at(channel);
        texts[std::size_t(channel)] = letter == QLatin1Char('.') ? QString() : QString(letter);
    }
    return texts;
}

QString textsToLetters(const ChannelTexts &texts)
{
    QString letters;
    for (const QString &text : texts)
        letters += text.isEmpty() ? QStringLiteral(".") : text;
    return letters;
}

const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOP");
} // namespace

class TestChannelPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labelsAndHeaders();
    void rules_data();
    void rules();
    void commands_data();
    void commands();
    void insertThenDeleteLosesOnlyThePushedOutText_data();
    void insertThenDeleteLosesOnlyThePushedOutText();
    void repeatedMovesCarryOneTextToTheEnd_data();
    void repeatedMovesCarryOneTextToTheEnd();
    void usaStandard_data();
    void usaStandard();
};

void TestChannelPlan::labelsAndHeaders()
{
    QCOMPARE(channelHeaderText(), QStringLiteral("Channel"));
    QCOMPARE(frequencyHeaderText(), QStringLiteral("Frequency"));
    QCOMPARE(channelLabel(0), QStringLiteral(" CH 00"));
    QCOMPARE(channelLabel(9), QStringLiteral(" CH 09"));
    QCOMPARE(channelLabel(15), QStringLiteral(" CH 15"));
}

void TestChannelPlan::rules_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("written");

    const QLocale point = pointLocale();
    QTest::newRow("100 is valid") << point << QStringLiteral("100") << true
                                  << QStringLiteral("100.0000");
    QTest::newRow("800 is valid") << point << QStringLiteral("800") << true
                                  << QStringLiteral("800.0000");
    QTest::newRow("99.9999 is not valid")
        << point << QStringLiteral("99.9999") << false << QStringLiteral("99.9999");
    QTest::newRow("800.0001 is not valid")
        << point << QStringLiteral("800.0001") << false << QStringLiteral("800.0001");
    QTest::newRow("800.00004 is not valid though it is written as 800.0000")
        << point << QStringLiteral("800.00004") << false << QStringLiteral("800.0000");
    QTest::newRow("four decimals are written")
        << point << QStringLiteral("461.025") << true << QStringLiteral("461.0250");
    QTest::newRow("a number followed by a unit counts as the number")
        << point << QStringLiteral("462.5 MHz") << true << QStringLiteral("462.5000");
    QTest::newRow("blanks and tabs around the number are ignored")
        << point << QStringLiteral(" \t461.025\t ") << true << QStringLiteral("461.0250");
    QTest::newRow("negative frequency is not valid")
        << point << QStringLiteral("-461") << false << QStringLiteral("-461.0000");
    QTest::newRow("empty text is an empty channel")
        << point << QString() << false << QStringLiteral("0.0000");
    QTest::newRow("non-numeric text is an empty channel")
        << point << QStringLiteral("abc") << false << QStringLiteral("0.0000");
    QTest::newRow("a unit alone is an empty channel")
        << point << QStringLiteral("MHz") << false << QStringLiteral("0.0000");

    const QLocale comma = commaLocale();
    QTest::newRow("decimal comma locale reads and writes a comma")
        << comma << QStringLiteral("461,025") << true << QStringLiteral("461,0250");
    QTest::newRow("decimal comma locale takes the point as thousands separator")
        << comma << QStringLiteral("461.0250") << false << QStringLiteral("4610250,0000");
}

void TestChannelPlan::rules()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, written);

    const ScopedLocale scopedLocale(locale);
    const Decimal value = frequencyValue(text);
    QCOMPARE(isValidFrequency(value), valid);
    QCOMPARE(frequencyText(value), written);
}

enum class Command { clearAll, insertLine, deleteLine, moveUp, moveDown };
Q_DECLARE_METATYPE(Command)

namespace {
int run(Command command, ChannelTexts &texts, int channel)
{
    switch (command) {
    case Command::clearAll:
        clearAll(texts);
        return channel;
    case Command::insertLine:
        insertLine(texts, channel);
        return channel;
    case Command::deleteLine:
        deleteLine(texts, channel);
        return channel;
    case Command::moveUp:
        return moveUp(texts, channel);
    case Command::moveDown:
        return moveDown(texts, channel);
    }
    return channel;
}
} // namespace

void TestChannelPlan::commands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedChannel");

    QTest::newRow("clear all empties every channel")
        << Command::clearAll << 5 << QStringLiteral("................") << 5;
    QTest::newRow("insert at channel 0 shifts all down and loses channel 15")
        << Command::insertLine << 0 << QStringLiteral(".ABCDEFGHIJKLMNO") << 0;
    QTest::newRow("insert in the middle opens an empty line there")
        << Command::insertLine << 5 << QStringLiteral("ABCDE.FGHIJKLMNO") << 5;
    QTest::newRow("insert at channel 15 empties only channel 15")
        << Command::insertLine << 15 << QStringLiteral("ABCDEFGHIJKLMNO.") << 15;
    QTest::newRow("delete at channel 0 shifts all up and empties channel 15")
        << Command::deleteLine << 0 << QStringLiteral("BCDEFGHIJKLMNOP.") << 0;
    QTest::newRow("delete in the middle closes the gap")
        << Command::deleteLine << 5 << QStringLiteral("ABCDEGHIJKLMNOP.") << 5;
    QTest::newRow("delete at channel 15 empties only channel 15")
        << Command::deleteLine << 15 << QStringLiteral("ABCDEFGHIJKLMNO.") << 15;
    QTest::newRow("move up swaps with the channel above and follows the text")
        << Command::moveUp << 5 << QStringLiteral("ABCDFEGHIJKLMNOP") << 4;
    QTest::newRow("move up at channel 0 does nothing") << Command::moveUp << 0 << Alphabet << 0;
    QTest::newRow("move down swaps with the channel below and follows the text")
        << Command::moveDown << 5 << QStringLiteral("ABCDEGFHIJKLMNOP") << 6;
    QTest::newRow("move down at channel 15 does nothing")
        << Command::moveDown << 15 << Alphabet << 15;
    QTest::newRow("insert on no channel does nothing")
        << Command::insertLine << ChannelCount << Alphabet << ChannelCount;
    QTest::newRow("delete on no channel does nothing")
        << Command::deleteLine << -1 << Alphabet << -1;
    QTest::newRow("move up on no channel does nothing")
        << Command::moveUp << ChannelCount << Alphabet << ChannelCount;
    QTest::newRow("move down on no channel does nothing")
        << Command::moveDown << -1 << Alphabet << -1;
}

void TestChannelPlan::commands()
{
    QFETCH(Command, command);
    QFETCH(int, channel);
    QFETCH(QString, expected);
    QFETCH(int, expectedChannel);

    ChannelTexts texts = lettersToTexts(Alphabet);
    QCOMPARE(run(command, texts, channel), expectedChannel);
    QCOMPARE(textsToLetters(texts), expected);
}

void TestChannelPlan::insertThenDeleteLosesOnlyThePushedOutText_data()
{
    QTest::addColumn<int>("channel");
    QTest::newRow("channel 0") << 0;
    QTest::newRow("channel 7") << 7;
    QTest::newRow("channel 15") << 15;
}

void TestChannelPlan::insertThenDeleteLosesOnlyThePushedOutText()
{
    QFETCH(int, channel);
    ChannelTexts texts = lettersToTexts(Alphabet);
    insertLine(texts, channel);
    deleteLine(texts, channel);
    QCOMPARE(textsToLetters(texts), QStringLiteral("ABCDEFGHIJKLMNO."));
}

void TestChannelPlan::repeatedMovesCarryOneTextToTheEnd_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedChannel");

    QTest::newRow("move down carries D past every text below it")
        << Command::moveDown << 3 << QStringLiteral("ABCEFGHIJKLMNOPD") << 15;
    QTest::newRow("move up carries M past every text above it")
        << Command::moveUp << 12 << QStringLiteral("MABCDEFGHIJKLNOP") << 0;
}

void TestChannelPlan::repeatedMovesCarryOneTextToTheEnd()
{
    QFETCH(Command, command);
    QFETCH(int, channel);
    QFETCH(QString, expected);
    QFETCH(int, expectedChannel);

    ChannelTexts texts = lettersToTexts(Alphabet);
    for (int press = 0; press < 2 * ChannelCount; ++press)
        channel = run(command, texts, channel);
    QCOMPARE(channel, expectedChannel);
    QCOMPARE(textsToLetters(texts), expected);
}

void TestChannelPlan::usaStandard_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const SeparatorLocale &row : separatorLocales())
        QTest::newRow(row.name.constData()) << row.locale;
}

void TestChannelPlan::usaStandard()
{
    QFETCH(QLocale, locale);
    const ScopedLocale scopedLocale(locale);

    ChannelTexts texts = lettersToTexts(Alphabet);
    fillUsaStandard(texts);
    const QStringList specified
        = QStringLiteral("461.0250 461.0250 461.0750 461.1000 461.150 462.1250 "
                         "462.3750 462.4000 464.5000 464.5500 464.6000 464.6250 "
                         "464.6500 464.7000 464.7250 464.7500")
              .split(QLatin1Char(' '));
    // The specified texts, with the locale's decimal separator where that is not a point.
    QStringList expected = specified;
    expected.replaceInStrings(QStringLiteral("."), locale.decimalPoint());
    QCOMPARE(QStringList(texts.begin(), texts.end()), expected);
    if (locale.decimalPoint() == QLatin1String("."))
        QCOMPARE(texts[4], QStringLiteral("461.150"));
    // Every cell is a valid channel with the specified value in this locale too.
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Decimal value = frequencyValue(texts[std::size_t(channel)]);
        QVERIFY2(isValidFrequency(value), qPrintable(texts[std::size_t(channel)]));
        QCOMPARE(value, decimal(specified.at(channel).toLatin1().constData()));
    }
}

QTEST_GUILESS_MAIN(TestChannelPlan)
#include "tst_channelplan.moc"
