#include "TestEnvironment.h"
#include "support/Errors.h"
#include "support/uUtility.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>

Q_DECLARE_METATYPE(long double)

namespace {
const long double notANumber = std::numeric_limits<long double>::quiet_NaN();
const long double infinity = std::numeric_limits<long double>::infinity();

// Rows are written with ',' grouping and '.' decimals; this puts them in `locale`'s separators.
QString inLocale(const QLocale &locale, const QString &text)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString result;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            result += decimal;
        else if (c == QLatin1Char(','))
            result += group;
        else
            result += c;
    }
    return result;
}

QList<QLocale> bothLocales()
{
    return {pointLocale(), commaLocale()};
}

QByteArray localeTag(const QLocale &locale)
{
    return locale.name().toLatin1();
}

QStringList entriesBelow(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}
} // namespace

class TestUtility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstChar_data();
    void firstChar();
    void nextToken_data();
    void nextToken();
    void nextTokenWalksALine();
    void strToFloatPlain_data();
    void strToFloatPlain();
    void strToFloatPlainRejects_data();
    void strToFloatPlainRejects();
    void strToFloatPlainFollowsLocaleOfTheMoment();
    void strToFloatPlainIgnoresTheCLibraryLocale();
    void strToFloatDef_data();
    void strToFloatDef();
    void floatToFixed_data();
    void floatToFixed();
    void groupDigits_data();
    void groupDigits();
    void floatToFixedGrouped_data();
    void floatToFixedGrouped();
    void intToGrouped_data();
    void intToGrouped();
    void intToStrZ_data();
    void intToStrZ();
    void padRight_data();
    void padRight();
    void appendLine_data();
    void appendLine();
    void addTrailingBackslash_data();
    void addTrailingBackslash();
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void floatBetween_data();
    void floatBetween();
    void intBetween_data();
    void intBetween();
    void currentTimeStampCountsDaysFrom1899();
    void secondsSinceAnHourAgo();
    void delayOfZeroOrLessHandlesNoEvent_data();
    void delayOfZeroOrLessHandlesNoEvent();
    void delayLetsQueuedEventsRun();
    void volumeReady_data();
    void volumeReady();
    void folderExists_data();
    void folderExists();
    void ensureFilePathCreatesTwoLevels();
    void ensureFilePathOnExistingFolderCreatesNothing();
    void ensureFilePathReportsAFolderItCannotCreate();
    void ensureFilePathWithoutFolderThrows();
};

void TestUtility::firstChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("empty gives a blank") << QString() << QChar(QLatin1Char(' '));
    QTest::newRow("first of several") << QStringLiteral("abc") << QChar(QLatin1Char('a'));
    QTest::newRow("leading tab kept") << QStringLiteral("\tx") << QChar(QLatin1Char('\t'));
    QTest::newRow("semicolon comment") << QStringLiteral("; note") << QChar(QLatin1Char(';'));
}

void TestUtility::firstChar()
{
    QFETCH(QString, text);
    QFETCH(QChar, expected);
    QCOMPARE(FirstChar(text), expected);
}

void TestUtility::nextToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("rest");

    const QString list = QStringLiteral(" ,\t");
    QTest::newRow("default set: blank wins over earlier semicolon")
        << QStringLiteral("a;b c") << QString() << QStringLiteral("a;b") << QStringLiteral("c");
    QTest::newRow("default set has tab")
        << QStringLiteral("a\tb") << QString() << QStringLiteral("a") << QStringLiteral("b");
    QTest::newRow("comma cut") << QStringLiteral("12,34") << list << QStringLiteral("12")
                               << QStringLiteral("34");
    QTest::newRow("blank before comma in set keeps the comma in the token")
        << QStringLiteral("0, 461.0250") << list << QStringLiteral("0,")
        << QStringLiteral("461.0250");
    QTest::newRow("leading blanks are not skipped")
        << QStringLiteral("  12 34") << list << QString() << QStringLiteral(" 12 34");
    QTest::newRow("only blanks is not empty")
        << QStringLiteral("   ") << list << QString() << QStringLiteral("  ");
    QTest::newRow("empty text") << QString() << list << QString() << QString();
    QTest::newRow("leading delimiter gives empty token")
        << QStringLiteral(",x") << list << QString() << QStringLiteral("x");
    QTest::newRow("no delimiter takes everything")
        << QStringLiteral("461.0250") << list << QStringLiteral("461.0250") << QString();
    QTest::newRow("set order beats text order") << QStringLiteral("a;b,c") << QStringLiteral(",;")
                                                << QStringLiteral("a;b") << QStringLiteral("c");
    QTest::newRow("custom delimiter") << QStringLiteral("a|b|c") << QStringLiteral("|")
                                      << QStringLiteral("a") << QStringLiteral("b|c");
    QTest::newRow("token is not trimmed") << QStringLiteral("  a ,b") << QStringLiteral(",")
                                          << QStringLiteral("  a ") << QStringLiteral("b");
    QTest::newRow("double quoted word keeps its quotes")
        << QStringLiteral("\"abc def\",x y") << list << QStringLiteral("\"abc def\"")
        << QStringLiteral("x y");
    QTest::newRow("double quote drops any one character after the field")
        << QStringLiteral("\"ab\"cd") << list << QStringLiteral("\"ab\"") << QStringLiteral("d");
    QTest::newRow("double quoted field at the end")
        << QStringLiteral("\"ab\"") << list << QStringLiteral("\"ab\"") << QString();
    QTest::newRow("unclosed double quote takes the rest")
        << QStringLiteral("\"abc, def") << list << QStringLiteral("abc, def") << QString();
    QTest::newRow("empty double quoted field")
        << QStringLiteral("\"\",x") << list << QStringLiteral("\"\"") << QStringLiteral("x");
    QTest::newRow("empty double quoted field alone")
        << QStringLiteral("\"\"") << list << QStringLiteral("\"\"") << QString();
    QTest::newRow("apostrophe word comes back in double quotes")
        << QStringLiteral("'abc',x") << list << QStringLiteral("\"abc\"") << QStringLiteral("x");
    QTest::newRow("unclosed apostrophe takes the rest")
        << QStringLiteral("'abc x") << list << QStringLiteral("abc x") << QString();
    QTest::newRow("empty apostrophe field keeps the next character")
        << QStringLiteral("'',x") << list << QString() << QStringLiteral(",x");
    QTest::newRow("quote inside a token is plain")
        << QStringLiteral("a\"b c") << list << QStringLiteral("a\"b") << QStringLiteral("c");
}

void TestUtility::nextToken()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(QString, token);
    QFETCH(QString, rest);
    QCOMPARE(NextToken(text, delimiters), token);
    QCOMPARE(text, rest);
}

void TestUtility::nextTokenWalksALine()
{
    QString line = QStringLiteral("3\t461.0250 ; spare");
    const QString delimiters = QStringLiteral(" ,\t");
    QCOMPARE(NextToken(line, delimiters), QStringLiteral("3\t461.0250"));
    QCOMPARE(NextToken(line, delimiters), QStringLiteral(";"));
    QCOMPARE(NextToken(line, delimiters), QStringLiteral("spare"));
    QVERIFY(line.isEmpty());
    QCOMPARE(NextToken(line, delimiters), QString());
}

void TestUtility::strToFloatPlain_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("expected");

    struct Row
    {
        const char *name;
        const char *text;
        long double expected;
    };
    const Row rows[] = {
        {"integer", "100", 100.0L},
        {"frequency keeps extended precision", "461.025", 461.025L},
        {"grouped", "1,234.5", 1234.5L},
        {"trailing thousands separator", "0,", 0.0L},
        {"exponent", "1e5", 100000.0L},
        {"exponent with sign and capital E", "2.5E-3", 0.0025L},
        {"blanks around", "  12.5  ", 12.5L},
        {"plus sign", "+7", 7.0L},
        {"minus sign", "-7.25", -7.25L},
        {"no integer digits", ".5", 0.5L},
        {"no fraction digits", "5.", 5.0L},
        {"leading zeros", "000461.0250", 461.025L},
        {"largest code", "819.1875", 819.1875L},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text)) << row.expected;
    }
    QTest::newRow("de_DE: point is a thousands separator")
        << commaLocale() << QStringLiteral("461.0250") << 4610250.0L;
    QTest::newRow("en_US: comma is a thousands separator")
        << pointLocale() << QStringLiteral("461,0250") << 4610250.0L;
}

void TestUtility::strToFloatPlain()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(long double, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(StrToFloatPlain(text), expected);
}

void TestUtility::strToFloatPlainRejects_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    struct Row
    {
        const char *name;
        const char *text;
        const char *shown; // the text after thousands separators are removed
    };
    const Row rows[] = {
        {"letters", "abc", "abc"},
        {"empty", "", ""},
        {"only blanks", "   ", "   "},
        {"sign in the middle", "12-3", "12-3"},
        {"two decimal separators shown without grouping", "1,234.5.6", "1234.5.6"},
        {"unit after number", "12 MHz", "12 MHz"},
        {"blank inside", "1 2", "1 2"},
        {"exponent without digits", "1e", "1e"},
        {"exponent with only sign", "1e+", "1e+"},
        {"double sign", "--1", "--1"},
        {"only a sign", "+", "+"},
        {"only a decimal separator", ".", "."},
        {"tab is not a blank", "\t12", "\t12"},
        {"hexadecimal", "0x10", "0x10"},
        {"infinity word", "inf", "inf"},
        {"nan word", "nan", "nan"},
        {"overflow", "1e99999", "1e99999"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text))
                << inLocale(locale, QLatin1String(row.shown));
    }
    QTest::newRow("non-ASCII digits")
        << pointLocale() << QStringLiteral("\u0661\u0662") << QStringLiteral("\u0661\u0662");
    QTest::newRow("other locale's decimal separator")
        << pointLocale() << QStringLiteral("461;025") << QStringLiteral("461;025");
}

void TestUtility::strToFloatPlainRejects()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    const ScopedLocale guard(locale);
    try {
        StrToFloatPlain(text);
        QFAIL("no ConversionError");
    } catch (const ConversionError &error) {
        QCOMPARE(error.message(),
                 QLatin1Char('\'') + shown
                     + QStringLiteral("' is not a valid floating point value"));
    }
}

void TestUtility::strToFloatPlainFollowsLocaleOfTheMoment()
{
    const QString text = QStringLiteral("1.5");
    {
        const ScopedLocale guard(pointLocale());
        QCOMPARE(StrToFloatPlain(text), 1.5L);
    }
    const ScopedLocale guard(commaLocale());
    QCOMPARE(StrToFloatPlain(text), 15.0L);
}

void TestUtility::strToFloatPlainIgnoresTheCLibraryLocale()
{
    // QCoreApplication hands the environment's locale to the C library on Unix; a German user
    // then has ',' as the C decimal point.
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
            switched = true;
            break;
        }
    }
    if (!switched) {
        std::setlocale(LC_NUMERIC, previous.constData());
        QSKIP("no C locale with a decimal comma is installed");
    }
    const ScopedLocale guard(pointLocale());
    long double value = 0;
    try {
        value = StrToFloatPlain(QStringLiteral("461.025"));
    } catch (const ConversionError &) {
    }
    std::setlocale(LC_NUMERIC, previous.constData());
    QCOMPARE(value, 461.025L);
}

void TestUtility::strToFloatDef_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<long double>("fallback");
    QTest::addColumn<long double>("expected");

    struct Row
    {
        const char *name;
        const char *text;
        long double fallback;
        long double expected;
    };
    const Row rows[] = {
        {"unit after number", "461.0250 MHz", 0.0L, 461.025L},
        {"empty", "", 0.0L, 0.0L},
        {"letters", "abc", 0.0L, 0.0L},
        {"letters give the given fallback", "abc", 7.5L, 7.5L},
        {"sign in the middle", "12-3", 0.0L, 0.0L},
        {"exponent letter ends the run", "1e5", 0.0L, 1.0L},
        {"tabs and blanks trimmed", " \t12.5\t ", 0.0L, 12.5L},
        {"grouping removed before the run", "1,234.5kHz", 0.0L, 1234.5L},
        {"negative", "-3.5 dB", 0.0L, -3.5L},
        {"only a decimal separator", ".", 9.0L, 9.0L},
        {"inner blank ends the run", "12 34", 0.0L, 12.0L},
        {"two decimal separators", "1.2.3", 4.0L, 4.0L},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text)) << row.fallback
                << row.expected;
    }
    QTest::newRow("de_DE: point-decimal text reads as grouping")
        << commaLocale() << QStringLiteral("461.0250") << 0.0L << 4610250.0L;
}

void TestUtility::strToFloatDef()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(long double, fallback);
    QFETCH(long double, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(StrToFloatDef(text, fallback), expected);
}

void TestUtility::floatToFixed_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    struct Row
    {
        const char *name;
        long double value;
        int decimals;
        const char *expected;
    };
    // Several rows sit just below a half in binary, where printf's rounding gives the lower value.
    const Row rows[] = {
        {"four decimals pad with zero", 461.025L, 4, "461.0250"},
        {"three decimals pad", 0.5L, 3, "0.500"},
        {"half rounds up after 18 digits", 461.0125L, 3, "461.013"},
        {"binary just below half 1.005", 1.005L, 2, "1.01"},
        {"binary just below half 2.675", 2.675L, 2, "2.68"},
        {"exact half rounds away from zero", 0.125L, 2, "0.13"},
        {"small half", 0.0005L, 3, "0.001"},
        {"negative half", -0.0005L, 3, "-0.001"},
        {"zero decimals half", 2.5L, 0, "3"},
        {"zero decimals negative half", -2.5L, 0, "-3"},
        {"carry into a new digit", 999.995L, 2, "1000.00"},
        {"carry through nines", 9.9995L, 3, "10.000"},
        {"zero", 0.0L, 2, "0.00"},
        {"zero without decimals", 0.0L, 0, "0"},
        {"negative rounding to zero has no minus", -0.0001L, 3, "0.000"},
        {"no grouping", 1234567.891L, 2, "1234567.89"},
        {"tiny value", 1e-20L, 18, "0.000000000000000000"},
        {"eighteen digit integer", 123456789012345678.0L, 0, "123456789012345678"},
        {"eighteen decimals", 1.0L / 3.0L, 18, "0.333333333333333333"},
        {"code step", 65535.0L / 80.0L, 4, "819.1875"},
        {"negative", -12.3456L, 2, "-12.35"},
        {"decimals above 18 are capped", 1.5L, 25, "1.500000000000000000"},
        {"negative decimals mean none", 1.5L, -1, "2"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << row.value << row.decimals
                << inLocale(locale, QLatin1String(row.expected));
    }
    QTest::newRow("not a number") << pointLocale() << notANumber << 2 << QStringLiteral("NAN");
    QTest::newRow("infinity") << pointLocale() << infinity << 2 << QStringLiteral("INF");
    QTest::newRow("minus infinity") << pointLocale() << -infinity << 2 << QStringLiteral("-INF");
}

void TestUtility::floatToFixed()
{
    QFETCH(QLocale, locale);
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(FloatToFixed(value, decimals), expected);
}

void TestUtility::groupDigits_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    struct Row
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    const Row rows[] = {
        {"empty", "", ""},
        {"only blanks", " \t ", ""},
        {"three digits unchanged", "999", "999"},
        {"four digits", "1000", "1,000"},
        {"six digits", "123456", "123,456"},
        {"seven digits", "1234567", "1,234,567"},
        {"negative", "-1234", "-1,234"},
        {"plus counts as a character", "+1234", "+1,234"},
        {"fraction grouped from the left", "0.1234567", "0.123,456,7"},
        {"fraction of six", "0.123456", "0.123,456"},
        {"both parts", "461025000.0", "461,025,000.0"},
        {"empty integer part stays empty", ".1234", ".123,4"},
        {"decimal separator at the end", "1234.", "1,234."},
        {"trimmed first", " \t1234 ", "1,234"},
        {"exponent form unchanged", "1e5", "1e5"},
        {"not a number unchanged", "NAN", "NAN"},
        {"minus infinity unchanged", "-INF", "-INF"},
        {"words unchanged but trimmed", " abc 1234 ", "abc 1234"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text))
                << inLocale(locale, QLatin1String(row.expected));
    }
}

void TestUtility::groupDigits()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(GroupDigits(text), expected);
}

void TestUtility::floatToFixedGrouped_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    for (const QLocale &locale : bothLocales()) {
        const QByteArray tag = localeTag(locale);
        QTest::addRow("%s: integer part grouped", tag.constData())
            << locale << 461025000.0L << 1 << inLocale(locale, QStringLiteral("461,025,000.0"));
        QTest::addRow("%s: fraction grouped", tag.constData())
            << locale << 0.1234567L << 7 << inLocale(locale, QStringLiteral("0.123,456,7"));
        QTest::addRow("%s: negative rounded then grouped", tag.constData())
            << locale << -1234.56L << 1 << inLocale(locale, QStringLiteral("-1,234.6"));
    }
}

void TestUtility::floatToFixedGrouped()
{
    QFETCH(QLocale, locale);
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(FloatToFixedGrouped(value, decimals), expected);
}

void TestUtility::intToGrouped_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");

    struct Row
    {
        const char *name;
        qint64 value;
        const char *expected;
    };
    const Row rows[] = {
        {"below a thousand", 999, "999"},
        {"a thousand", 1000, "1,000"},
        {"negative", -1234, "-1,234"},
        {"zero", 0, "0"},
        {"largest", std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"},
        {"smallest", std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << row.value << inLocale(locale, QLatin1String(row.expected));
    }
}

void TestUtility::intToGrouped()
{
    QFETCH(QLocale, locale);
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(IntToGrouped(value), expected);
}

void TestUtility::intToStrZ_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << qint64(5) << 2 << QStringLiteral("05");
    QTest::newRow("longer unchanged") << qint64(123) << 2 << QStringLiteral("123");
    QTest::newRow("zero padded") << qint64(0) << 2 << QStringLiteral("00");
    QTest::newRow("last channel") << qint64(15) << 2 << QStringLiteral("15");
    QTest::newRow("width zero") << qint64(7) << 0 << QStringLiteral("7");
    QTest::newRow("smallest, no grouping")
        << std::numeric_limits<qint64>::min() << 1 << QStringLiteral("-9223372036854775808");
}

void TestUtility::intToStrZ()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const ScopedLocale guard(commaLocale());
    QCOMPARE(IntToStrZ(value, width), expected);
}

void TestUtility::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank fill") << QStringLiteral("ab") << QChar(QLatin1Char(' ')) << 5
                                << QStringLiteral("ab   ");
    QTest::newRow("longer unchanged, not cut")
        << QStringLiteral("abcdef") << QChar(QLatin1Char(' ')) << 3 << QStringLiteral("abcdef");
    QTest::newRow("empty filled") << QString() << QChar(QLatin1Char('*')) << 2
                                  << QStringLiteral("**");
    QTest::newRow("exact width") << QStringLiteral("abc") << QChar(QLatin1Char('.')) << 3
                                 << QStringLiteral("abc");
}

void TestUtility::padRight()
{
    QFETCH(QString, text);
    QFETCH(QChar, fill);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(PadRight(text, fill, width), expected);
}

void TestUtility::appendLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty text takes the line")
        << QString() << QStringLiteral("x") << QStringLiteral("x");
    QTest::newRow("CR LF between")
        << QStringLiteral("a") << QStringLiteral("b") << QStringLiteral("a\r\nb");
    QTest::newRow("empty line still adds CR LF")
        << QStringLiteral("a") << QString() << QStringLiteral("a\r\n");
    QTest::newRow("both empty") << QString() << QString() << QString();
}

void TestUtility::appendLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    AppendLine(text, line);
    QCOMPARE(text, expected);
}

void TestUtility::addTrailingBackslash_data()
{
    const QString separator = QDir::separator();
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stays empty") << QString() << QString();
    QTest::newRow("separator appended")
        << QStringLiteral("abc") << QStringLiteral("abc") + separator;
    QTest::newRow("already ends in separator")
        << QStringLiteral("abc") + separator << QStringLiteral("abc") + separator;
    QTest::newRow("root unchanged") << QString(separator) << QString(separator);
}

void TestUtility::addTrailingBackslash()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(AddTrailingBackslash(folder), expected);
}

void TestUtility::roundsHalfToEven_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<long double>("expected");
    QTest::newRow("half goes down to even") << 2.5L << 2.0L;
    QTest::newRow("half goes up to even") << 3.5L << 4.0L;
    QTest::newRow("half of zero") << 0.5L << 0.0L;
    QTest::newRow("code half down") << 36882.5L << 36882.0L;
    QTest::newRow("code half up") << 36887.5L << 36888.0L;
    QTest::newRow("below half") << 7.4999L << 7.0L;
    QTest::newRow("above half") << 7.5001L << 8.0L;
    QTest::newRow("whole number unchanged") << 65535.0L << 65535.0L;
}

void TestUtility::roundsHalfToEven()
{
    QFETCH(long double, value);
    QFETCH(long double, expected);
    QCOMPARE(roundHalfToEven(value), expected);
}

void TestUtility::floatBetween_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<long double>("bound1");
    QTest::addColumn<long double>("bound2");
    QTest::addColumn<bool>("expected");
    QTest::newRow("lower bound, bounds reversed") << 100.0L << 800.0L << 100.0L << true;
    QTest::newRow("upper bound") << 800.0L << 100.0L << 800.0L << true;
    QTest::newRow("inside") << 461.025L << 100.0L << 800.0L << true;
    QTest::newRow("just below") << 99.9999L << 100.0L << 800.0L << false;
    QTest::newRow("just above") << 800.0001L << 800.0L << 100.0L << false;
    QTest::newRow("equal bounds") << 5.0L << 5.0L << 5.0L << true;
    QTest::newRow("NaN value") << notANumber << 100.0L << 800.0L << false;
    QTest::newRow("NaN value, infinite bounds") << notANumber << -infinity << infinity << false;
    QTest::newRow("NaN bound") << 5.0L << notANumber << 800.0L << false;
    QTest::newRow("infinity beyond") << infinity << 100.0L << 800.0L << false;
}

void TestUtility::floatBetween()
{
    QFETCH(long double, value);
    QFETCH(long double, bound1);
    QFETCH(long double, bound2);
    QFETCH(bool, expected);
    QCOMPARE(FloatBetween(value, bound1, bound2), expected);
}

void TestUtility::intBetween_data()
{
    const qint32 min = std::numeric_limits<qint32>::min();
    const qint32 max = std::numeric_limits<qint32>::max();
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("bound1");
    QTest::addColumn<qint32>("bound2");
    QTest::addColumn<bool>("expected");
    QTest::newRow("one past the last channel") << 16 << 0 << 15 << false;
    QTest::newRow("first channel") << 0 << 0 << 15 << true;
    QTest::newRow("bounds reversed") << 15 << 15 << 0 << true;
    QTest::newRow("below") << -1 << 0 << 15 << false;
    QTest::newRow("smallest in full range") << min << min << max << true;
    QTest::newRow("largest in full range, reversed") << max << max << min << true;
    QTest::newRow("smallest below") << min << min + 1 << max << false;
    QTest::newRow("largest above") << max << min << max - 1 << false;
    QTest::newRow("zero between extremes") << 0 << max << min << true;
}

void TestUtility::intBetween()
{
    QFETCH(qint32, value);
    QFETCH(qint32, bound1);
    QFETCH(qint32, bound2);
    QFETCH(bool, expected);
    QCOMPARE(IntBetween(value, bound1, bound2), expected);
}

void TestUtility::currentTimeStampCountsDaysFrom1899()
{
    const QDate epoch(1899, 12, 30);
    const qint64 before = epoch.daysTo(QDate::currentDate());
    const double stamp = currentTimeStamp();
    const qint64 after = epoch.daysTo(QDate::currentDate());
    const qint64 day = qint64(std::floor(stamp));
    QVERIFY2(day == before || day == after, qPrintable(QString::number(stamp)));
    QVERIFY(stamp - day < 1.0);
}

void TestUtility::secondsSinceAnHourAgo()
{
    const long double seconds = SecondsSince(currentTimeStamp() - 1.0 / 24.0);
    // A range wide enough for any scheduler; this checks the unit, not the speed.
    QVERIFY2(seconds >= 3599.0L && seconds < 3600.0L + 600.0L,
             qPrintable(FloatToFixed(seconds, 3)));
}

void TestUtility::delayOfZeroOrLessHandlesNoEvent_data()
{
    QTest::addColumn<long double>("seconds");
    QTest::newRow("zero") << 0.0L;
    QTest::newRow("negative") << -1.0L;
    QTest::newRow("not a number") << notANumber;
}

void TestUtility::delayOfZeroOrLessHandlesNoEvent()
{
    QFETCH(long double, seconds);
    bool ran = false;
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    Delay(seconds);
    QVERIFY(!ran);
    QCoreApplication::processEvents();
    QVERIFY(ran);
}

void TestUtility::delayLetsQueuedEventsRun()
{
    bool queuedRan = false;
    bool timerRan = false;
    QMetaObject::invokeMethod(
        this, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
    // Due well before the wait ends, so it must fire inside it: the wait is not cut short.
    QTimer::singleShot(10, Qt::PreciseTimer, this, [&timerRan] { timerRan = true; });
    Delay(0.05L);
    QVERIFY(queuedRan);
    QVERIFY(timerRan);
}

void TestUtility::volumeReady_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("existing folder") << QString();
    QTest::newRow("missing folder on a ready volume") << QStringLiteral("missing/deeper");
}

void TestUtility::volumeReady()
{
    QFETCH(QString, relativePath);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(VolumeReady(dir.filePath(relativePath)));
}

void TestUtility::folderExists_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("expected");
    QTest::newRow("folder") << QStringLiteral("folder") << true;
    QTest::newRow("folder with trailing separator") << QStringLiteral("folder/") << true;
#ifdef Q_OS_UNIX
    // Windows makes shortcut files, not folder links.
    QTest::newRow("link to a folder") << QStringLiteral("link") << true;
#endif
    QTest::newRow("regular file") << QStringLiteral("file.txt") << false;
    QTest::newRow("missing") << QStringLiteral("missing") << false;
    QTest::newRow("below a regular file") << QStringLiteral("file.txt/sub") << false;
}

void TestUtility::folderExists()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, expected);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("link"))));

    QCOMPARE(FolderExists(dir.path() + QLatin1Char('/') + relativePath), expected);
}

void TestUtility::ensureFilePathCreatesTwoLevels()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("a/b/Settings.ini")));
    QVERIFY(EnsureFilePath(file));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(entriesBelow(dir.path()),
             QStringList({dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b"))}));
}

void TestUtility::ensureFilePathOnExistingFolderCreatesNothing()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    const QStringList before = entriesBelow(dir.path());
    QVERIFY(EnsureFilePath(dir.filePath(QStringLiteral("a/Settings.ini"))));
    QCOMPARE(entriesBelow(dir.path()), before);
}

void TestUtility::ensureFilePathReportsAFolderItCannotCreate()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file where a parent folder should be stops even root.
    QVERIFY(!EnsureFilePath(dir.filePath(QStringLiteral("blocker/sub/Settings.ini"))));
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

void TestUtility::ensureFilePathWithoutFolderThrows()
{
    try {
        EnsureFilePath(QStringLiteral("Settings.ini"));
        QFAIL("no InputOutputError");
    } catch (const InputOutputError &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to create directory"));
    }
}

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
