/*
 * Checks the helpers for splitting text, converting and formatting numbers, measuring time and
 * preparing folders. Number rows are written once with ',' grouping and '.' decimals, and inLocale
 * rewrites them for the locale that a ScopedLocale sets during the call. Expected values are built
 * by decimal() from text, so they are not blurred by binary rounding. Rejected numbers are
 * compared through conversionErrorOf, which turns the exception into its message. The folder tests
 * work in a new QTemporaryDir, and entriesBelow shows what was really created there.
 */
#include "DecimalTesting.h"
#include "LocaleTable.h"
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
#include <optional>

namespace {
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Rows are written with ',' grouping and '.' decimals; this puts them in `locale`'s separators.
QString inLocale(const QLocale &locale, const QString &text)
{
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    // Built in one pass, because two replacements in a row would undo each other: with '.'
    // grouping and ',' decimals, 1,234.5 would first become 1.234.5 and then 1,234,5 instead of
    // 1.234,5.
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

// One locale with a decimal point and one with a decimal comma. Tables that loop over both catch
// code that has a fixed separator built in.
QList<QLocale> bothLocales()
{
    return {pointLocale(), commaLocale()};
}

// Used to start row names, which keeps them distinct when the same rows are added for two locales.
// The array must outlive the constData() pointer taken from it, so callers use it within the same
// statement or keep a named copy.
QByteArray localeTag(const QLocale &locale)
{
    return locale.name().toLatin1();
}

// Lists full paths at every depth, hidden entries included, so a stray file shows up as well. The
// list is sorted because QDirIterator promises no order and the results are compared as lists.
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

// The message of the ConversionError that StrToFloatPlain throws for `text`; empty when it
// throws none.
QString conversionErrorOf(const QString &text)
{
    try {
        // The value is of no interest here, just whether the call throws. Exceptions of other
        // types are not caught and make the test fail.
        StrToFloatPlain(text);
    } catch (const ConversionError &error) {
        return error.message();
    }
    // An expected message is never empty, as notAFloatMessage adds its own words, so a text that
    // was wrongly accepted fails the comparison.
    return QString();
}

// For 12-3 this gives '12-3' is not a valid floating point value. The caller passes the text as it
// should be quoted, with grouping removed or already cut.
QString notAFloatMessage(const QString &quoted)
{
    return QLatin1Char('\'') + quoted + QStringLiteral("' is not a valid floating point value");
}
} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it is called first to fill the table, and its partner then runs once for each row.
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
    void conversionErrorQuotesAtMost40Characters_data();
    void conversionErrorQuotesAtMost40Characters();
    void numbersInEveryLocale_data();
    void numbersInEveryLocale();
    void strToFloatDef_data();
    void strToFloatDef();
    void floatToFixed_data();
    void floatToFixed();
    void floatToFixedOfSeconds_data();
    void floatToFixedOfSeconds();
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
    // An empty text has no first character, so a blank is returned in its place and nothing is
    // read beyond the end.
    QTest::newRow("empty gives a blank") << QString() << QChar(QLatin1Char(' '));
    QTest::newRow("first of several") << QStringLiteral("abc") << QChar(QLatin1Char('a'));
    // The text is not trimmed first, so white space counts as a character.
    QTest::newRow("leading tab kept") << QStringLiteral("\tx") << QChar(QLatin1Char('\t'));
    QTest::newRow("semicolon comment") << QStringLiteral("; note") << QChar(QLatin1Char(';'));
}

void TestUtility::firstChar()
{
    QFETCH(QString, text);
    QFETCH(QChar, expected);
    QCOMPARE(FirstChar(text), expected);
}

// The rows fix how NextToken cuts. It takes the delimiters in the order of the set, and the first
// one that occurs anywhere in the text makes the cut, even if another delimiter stands further
// left. That one character is dropped, what precedes it is the token and what follows stays in the
// text. A quote at the very start is handled before the delimiters.
void TestUtility::nextToken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("rest");

    const QString list = QStringLiteral(" ,\t");
    // Passing no delimiters selects a built-in set. The blank at index 3 makes the cut, so the
    // semicolon at index 1 stays in the token.
    QTest::newRow("default set: blank wins over earlier semicolon")
        << QStringLiteral("a;b c") << QString() << QStringLiteral("a;b") << QStringLiteral("c");
    QTest::newRow("default set has tab")
        << QStringLiteral("a\tb") << QString() << QStringLiteral("a") << QStringLiteral("b");
    QTest::newRow("comma cut") << QStringLiteral("12,34") << list << QStringLiteral("12")
                               << QStringLiteral("34");
    // The blank comes first in the set and is found at index 2, so the comma at index 1 becomes
    // part of the token "0,".
    QTest::newRow("blank before comma in set keeps the comma in the token")
        << QStringLiteral("0, 461.0250") << list << QStringLiteral("0,")
        << QStringLiteral("461.0250");
    // The first blank is at index 0, which gives an empty token and removes one blank. Runs of
    // blanks are not treated as one delimiter.
    QTest::newRow("leading blanks are not skipped")
        << QStringLiteral("  12 34") << list << QString() << QStringLiteral(" 12 34");
    // Three blanks become two, so a caller that loops until the text is empty gets an empty token
    // for each blank.
    QTest::newRow("only blanks is not empty")
        << QStringLiteral("   ") << list << QString() << QStringLiteral("  ");
    QTest::newRow("empty text") << QString() << list << QString() << QString();
    QTest::newRow("leading delimiter gives empty token")
        << QStringLiteral(",x") << list << QString() << QStringLiteral("x");
    QTest::newRow("no delimiter takes everything")
        << QStringLiteral("461.0250") << list << QStringLiteral("461.0250") << QString();
    // The same text would give "a" first if the earliest delimiter counted; the comma is tried
    // first and cuts at index 3.
    QTest::newRow("set order beats text order") << QStringLiteral("a;b,c") << QStringLiteral(",;")
                                                << QStringLiteral("a;b") << QStringLiteral("c");
    QTest::newRow("custom delimiter") << QStringLiteral("a|b|c") << QStringLiteral("|")
                                      << QStringLiteral("a") << QStringLiteral("b|c");
    QTest::newRow("token is not trimmed") << QStringLiteral("  a ,b") << QStringLiteral(",")
                                          << QStringLiteral("  a ") << QStringLiteral("b");
    // The closing quote ends the field, so the blank inside does not cut it although blanks lead
    // the set. The comma after the quote is dropped as the delimiter.
    QTest::newRow("double quoted word keeps its quotes")
        << QStringLiteral("\"abc def\",x y") << list << QStringLiteral("\"abc def\"")
        << QStringLiteral("x y");
    // The character after the closing quote is dropped without a check that it is a delimiter, so
    // the c is lost here.
    QTest::newRow("double quote drops any one character after the field")
        << QStringLiteral("\"ab\"cd") << list << QStringLiteral("\"ab\"") << QStringLiteral("d");
    QTest::newRow("double quoted field at the end")
        << QStringLiteral("\"ab\"") << list << QStringLiteral("\"ab\"") << QString();
    // Without a closing quote the opening one is removed and the whole rest is the token; the
    // comma and the blank inside it no longer cut.
    QTest::newRow("unclosed double quote takes the rest")
        << QStringLiteral("\"abc, def") << list << QStringLiteral("abc, def") << QString();
    QTest::newRow("empty double quoted field")
        << QStringLiteral("\"\",x") << list << QStringLiteral("\"\"") << QStringLiteral("x");
    QTest::newRow("empty double quoted field alone")
        << QStringLiteral("\"\"") << list << QStringLiteral("\"\"") << QString();
    // Both kinds of quote give the same form, so a caller that strips quotes has to look for
    // double ones only.
    QTest::newRow("apostrophe word comes back in double quotes")
        << QStringLiteral("'abc',x") << list << QStringLiteral("\"abc\"") << QStringLiteral("x");
    QTest::newRow("unclosed apostrophe takes the rest")
        << QStringLiteral("'abc x") << list << QStringLiteral("abc x") << QString();
    // Unlike the empty double quoted field, this one leaves the comma in the text, so the next
    // call returns a further empty token before it reaches x.
    QTest::newRow("empty apostrophe field keeps the next character")
        << QStringLiteral("'',x") << list << QString() << QStringLiteral(",x");
    // Quotes have a meaning at index 0 alone; here the blank cuts as usual.
    QTest::newRow("quote inside a token is plain")
        << QStringLiteral("a\"b c") << list << QStringLiteral("a\"b") << QStringLiteral("c");
}

void TestUtility::nextToken()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(QString, token);
    QFETCH(QString, rest);
    // The call shortens text itself, so the rest can be compared only after it.
    QCOMPARE(NextToken(text, delimiters), token);
    QCOMPARE(text, rest);
}

void TestUtility::nextTokenWalksALine()
{
    // The blank is tried before the tab, so the first cut is at the blank after 461.0250 and the
    // tab stays inside the token. What is left, "; spare", then splits at its own blank.
    QString line = QStringLiteral("3\t461.0250 ; spare");
    const QString delimiters = QStringLiteral(" ,\t");
    QCOMPARE(NextToken(line, delimiters), QStringLiteral("3\t461.0250"));
    QCOMPARE(NextToken(line, delimiters), QStringLiteral(";"));
    QCOMPARE(NextToken(line, delimiters), QStringLiteral("spare"));
    QVERIFY(line.isEmpty());
    // An empty text gives an empty token again and again. A leading delimiter gives one too, so
    // the end of a line is known by the text being empty, not by the token.
    QCOMPARE(NextToken(line, delimiters), QString());
}

void TestUtility::strToFloatPlain_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Decimal>("expected");

    struct Row
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    // Grouping separators are removed wherever they stand, so "0," reads as 0. Blanks around the
    // number are ignored. At most 18 digits are kept and the rest are cut, not rounded: in
    // 1234567890123456789012 the last four digits turn into zeros, so the size of the number stays
    // right. A value too small for the range becomes 0, while one that is too large is rejected,
    // as the next table shows.
    const Row rows[] = {
        {"integer", "100", "100"},
        {"frequency is exact", "461.025", "461.025"},
        {"grouped", "1,234.5", "1234.5"},
        {"trailing thousands separator", "0,", "0"},
        {"exponent", "1e5", "100000"},
        {"exponent with sign and capital E", "2.5E-3", "0.0025"},
        {"blanks around", "  12.5  ", "12.5"},
        {"plus sign", "+7", "7"},
        {"minus sign", "-7.25", "-7.25"},
        {"no integer digits", ".5", "0.5"},
        {"no fraction digits", "5.", "5"},
        {"leading zeros", "000461.0250", "461.025"},
        {"largest code", "819.1875", "819.1875"},
        {"digits past the 18th are dropped", "461.0312500000000009", "461.031250000000000"},
        {"dropped integer digits still count", "1234567890123456789012", "1234567890123456780000"},
        {"below the extended range reads as zero", "1e-5000", "0"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text)) << decimal(row.expected);
    }
    // The point is the grouping separator in this locale and is removed, so 461.0250 silently
    // becomes 4610250 and raises no error. Text with a fixed decimal point therefore must not be
    // read this way under a user's locale.
    QTest::newRow("de_DE: point is a thousands separator")
        << commaLocale() << QStringLiteral("461.0250") << decimal("4610250");
    // The same effect the other way round: the comma is dropped and seven digits remain.
    QTest::newRow("en_US: comma is a thousands separator")
        << pointLocale() << QStringLiteral("461,0250") << decimal("4610250");
}

void TestUtility::strToFloatPlain()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(Decimal, expected);
    // The guard has to be in place before the call, because the separators are looked up when the
    // number is read.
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
    // The whole text has to be a number, so a unit, an inner blank or a second decimal separator
    // makes it fail. The message quotes the text without its grouping separators but with its
    // blanks: 1,234.5.6 is shown as 1234.5.6, and three blanks as three blanks. 1e4932 is the
    // first power of ten beyond the range.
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
        {"just beyond the extended range", "1e4932", "1e4932"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text))
                << inLocale(locale, QLatin1String(row.shown));
    }
    // Unicode counts these two characters as digits, so a check with QChar::isDigit would let them
    // through; just 0 to 9 are accepted.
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
    QCOMPARE(conversionErrorOf(text), notAFloatMessage(shown));
}

void TestUtility::strToFloatPlainFollowsLocaleOfTheMoment()
{
    const QString text = QStringLiteral("1.5");
    {
        // The inner block ends this guard before the second one starts, so the two locales do not
        // overlap.
        const ScopedLocale guard(pointLocale());
        QCOMPARE(StrToFloatPlain(text), decimal("1.5"));
    }
    const ScopedLocale guard(commaLocale());
    // The same text now loses its point as a grouping separator and reads as 15. Separators
    // remembered from the first call would give 1.5 again.
    QCOMPARE(StrToFloatPlain(text), decimal("15"));
}

void TestUtility::conversionErrorQuotesAtMost40Characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    // Ten letters four times make exactly 40, the longest text that is quoted in full.
    const QString forty = QStringLiteral("abcdefghij").repeated(4);
    QTest::newRow("forty characters in full") << forty << forty;
    // The 41st character is not quoted; the ellipsis U+2026 comes on top of the 40 that are kept,
    // so the quoted part can be 41 long.
    QTest::newRow("one more is cut") << forty + QLatin1Char('x') << forty + QChar(0x2026);
    // 9 characters times 131072 make 1179648, yet the message stays short. Five repeats are 45
    // characters, enough to take the expected 40 from.
    QTest::newRow("a megabyte token")
        << QStringLiteral("12345678x").repeated(128 * 1024)
        << QStringLiteral("12345678x").repeated(5).left(40) + QChar(0x2026);
    // U+1F4E1 takes two 16-bit units, here the 40th and the 41st. A cut after 40 would leave half
    // of the pair, so the cut moves back and 39 letters are quoted.
    QTest::newRow("a character beyond 16 bits is not split") << QString(39, QLatin1Char('a'))
            + QStringLiteral("\U0001F4E1 MHz") << QString(39, QLatin1Char('a')) + QChar(0x2026);
}

void TestUtility::conversionErrorQuotesAtMost40Characters()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    const ScopedLocale guard(pointLocale());
    QCOMPARE(conversionErrorOf(text), notAFloatMessage(quoted));
}

void TestUtility::numbersInEveryLocale_data()
{
    QTest::addColumn<QByteArray>("cLocale");
    QTest::addColumn<QLocale>("locale");
    // The C library's locale is changed just for rows where its decimal point differs; the other
    // rows pass an empty name, which the test takes as "leave it alone".
    for (const SeparatorLocale &row : separatorLocales())
        QTest::newRow(row.name.constData())
            << (row.cDecimalPointDiffers ? row.name : QByteArray()) << row.locale;
}

void TestUtility::numbersInEveryLocale()
{
    QFETCH(QByteArray, cLocale);
    QFETCH(QLocale, locale);
    // Qt hands the user's locale to the C library as well; the numbers must not follow it
    // there, where some decimal points are more than one byte.
    std::optional<ScopedCLocale> cGuard;
    // The optional is declared outside this block so that the changed C locale lasts until the end
    // of the test and not just to the closing brace.
    if (!cLocale.isEmpty()) {
        cGuard.emplace(cLocale);
        // Not every machine can switch to every locale, so such a row is skipped with the reason
        // and not failed.
        if (!cGuard->isActive())
            QSKIP(qPrintable(cGuard->failure()));
        // The C library really has the user's separator, more than one byte for ps_AF.
        QCOMPARE(QString::fromUtf8(std::localeconv()->decimal_point), locale.decimalPoint());
    }
    const ScopedLocale guard(locale);
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();

    // The value goes out as text and is read back under the same locale, so a separator used in
    // one direction only would show up.
    const QString fixed = FloatToFixed(decimal("461.025"), 4);
    QCOMPARE(fixed, QStringLiteral("461") + point + QStringLiteral("0250"));
    QCOMPARE(StrToFloatPlain(fixed), decimal("461.025"));
    // StrToFloatDef reads the number at the start and ignores the unit; StrToFloatPlain would
    // reject this text.
    QCOMPARE(StrToFloatDef(fixed + QStringLiteral(" MHz"), Decimal()), decimal("461.025"));
    QCOMPARE(FloatToFixedGrouped(decimal("1234567.5"), 1),
             QStringLiteral("1") + group + QStringLiteral("234") + group + QStringLiteral("567")
                 + point + QStringLiteral("5"));
    // Grouped output has to be readable again too, which works because reading removes the
    // grouping separators.
    QCOMPARE(StrToFloatPlain(FloatToFixedGrouped(decimal("1234567.5"), 1)), decimal("1234567.5"));
    // A double argument takes the double form of FloatToFixed, which must use the same separator.
    QCOMPARE(FloatToFixed(0.5, 3), QStringLiteral("0") + point + QStringLiteral("500"));
}

void TestUtility::strToFloatDef_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Decimal>("fallback");
    QTest::addColumn<Decimal>("expected");

    struct Row
    {
        const char *name;
        const char *text;
        const char *fallback;
        const char *expected;
    };
    // StrToFloatDef trims blanks and tabs, removes grouping, takes the leading run of digits,
    // signs and decimal separators, and converts that run. So 1,234.5kHz gives 1234.5, and 1e5
    // gives 1 because the letter ends the run. If the run itself is no number, as with 12-3 or
    // 1.2.3, the fallback is returned and no shorter part is tried.
    const Row rows[] = {
        {"unit after number", "461.0250 MHz", "0", "461.025"},
        {"empty", "", "0", "0"},
        {"letters", "abc", "0", "0"},
        {"letters give the given fallback", "abc", "7.5", "7.5"},
        {"sign in the middle", "12-3", "0", "0"},
        {"exponent letter ends the run", "1e5", "0", "1"},
        {"tabs and blanks trimmed", " \t12.5\t ", "0", "12.5"},
        {"grouping removed before the run", "1,234.5kHz", "0", "1234.5"},
        {"negative", "-3.5 dB", "0", "-3.5"},
        {"only a decimal separator", ".", "9", "9"},
        {"inner blank ends the run", "12 34", "0", "12"},
        {"two decimal separators", "1.2.3", "4", "4"},
        {"nineteen digits keep 18", "1234567890123456789", "0", "1234567890123456780"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << inLocale(locale, QLatin1String(row.text)) << decimal(row.fallback)
                << decimal(row.expected);
    }
    // This does not return the fallback: the point is dropped as grouping, and the result is a
    // valid but much larger number.
    QTest::newRow("de_DE: point-decimal text reads as grouping")
        << commaLocale() << QStringLiteral("461.0250") << Decimal() << decimal("4610250");
    // 1048576 digits make a number far above the range. The conversion fails inside, and the
    // caller gets the fallback 7 instead of an exception.
    QTest::newRow("a megabyte of digits is beyond the range")
        << pointLocale() << QStringLiteral("4").repeated(1024 * 1024) << decimal("7")
        << decimal("7");
}

void TestUtility::strToFloatDef()
{
    // The locale is fetched first because the guard needs it before the conversion starts.
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(Decimal, fallback);
    QFETCH(Decimal, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(StrToFloatDef(text, fallback), expected);
}

void TestUtility::floatToFixed_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    struct Row
    {
        const char *name;
        const char *value;
        int decimals;
        const char *expected;
    };
    // Several rows are just below a half in binary, where a floating-point value would round down.
    const Row rows[] = {
        {"four decimals pad with zero", "461.025", 4, "461.0250"},
        {"three decimals pad", "0.5", 3, "0.500"},
        {"code 36881 rounds its half up", "461.0125", 3, "461.013"},
        {"binary just below half 1.005", "1.005", 2, "1.01"},
        {"binary just below half 2.675", "2.675", 2, "2.68"},
        {"exact half rounds away from zero", "0.125", 2, "0.13"},
        {"small half", "0.0005", 3, "0.001"},
        {"negative half", "-0.0005", 3, "-0.001"},
        {"zero decimals half", "2.5", 0, "3"},
        {"zero decimals negative half", "-2.5", 0, "-3"},
        {"carry into a new digit", "999.995", 2, "1000.00"},
        {"carry through nines", "9.9995", 3, "10.000"},
        {"zero", "0", 2, "0.00"},
        {"zero without decimals", "0", 0, "0"},
        {"negative rounding to zero has no minus", "-0.0001", 3, "0.000"},
        {"minus zero has no minus", "-0", 2, "0.00"},
        {"no grouping", "1234567.891", 2, "1234567.89"},
        {"tiny value", "1e-20", 18, "0.000000000000000000"},
        {"smallest value", "1e-4951", 18, "0.000000000000000000"},
        {"half of the last of 18 decimals", "5e-19", 18, "0.000000000000000001"},
        {"eighteen digit integer", "123456789012345678", 0, "123456789012345678"},
        {"twenty integer digits, zeros past the 18th", "12345678901234567891", 0,
         "12345678901234567800"},
        {"eighteen decimals", "0.333333333333333333333", 18, "0.333333333333333333"},
        {"code step", "819.1875", 4, "819.1875"},
        {"negative", "-12.3456", 2, "-12.35"},
        {"decimals above 18 are capped", "1.5", 25, "1.500000000000000000"},
        {"negative decimals mean none", "1.5", -1, "2"},
    };
    for (const QLocale &locale : bothLocales()) {
        for (const Row &row : rows)
            QTest::addRow("%s: %s", localeTag(locale).constData(), row.name)
                << locale << decimal(row.value) << row.decimals
                << inLocale(locale, QLatin1String(row.expected));
    }
    // Products may carry 19 digits; they are taken to 18 first, as the texts are.
    QTest::newRow("nineteen digits taken to 18 first")
        << pointLocale() << Decimal(1234567890123456785, -18) << 18
        << QStringLiteral("1.234567890123456790");
    // The mantissa is -9223372036854775808, whose positive counterpart does not fit into 64 bits,
    // so turning it positive in the same type to get at its digits would overflow.
    QTest::newRow("smallest 64-bit mantissa")
        << pointLocale() << Decimal(std::numeric_limits<std::int64_t>::min(), -18) << 3
        << QStringLiteral("-9.223");
    // Found by fuzzing: raw exponents of the number type asked for billions of digits.
    QTest::newRow("largest leading place is written out")
        << pointLocale() << Decimal(9, 4931) << 0
        << QStringLiteral("9") + QString(4931, QLatin1Char('0'));
    // 1e4932 is one place above the largest that is written out in the row before, so the limit
    // lies exactly between these two rows.
    QTest::newRow("beyond the number range is infinite")
        << pointLocale() << Decimal(1, 4932) << 2 << QStringLiteral("INF");
    // The exponent has to be checked before zeros are written, as it would ask for over two
    // billion of them. The sign is kept in the word.
    QTest::newRow("largest raw exponent")
        << commaLocale() << Decimal(-5, std::numeric_limits<int>::max()) << 4
        << QStringLiteral("-INF");
    // Arithmetic on this exponent, such as subtracting the decimals, would overflow an int. The
    // value itself is far below half of the last decimal and becomes 0.
    QTest::newRow("smallest raw exponent")
        << pointLocale() << Decimal(7, std::numeric_limits<int>::min()) << 18
        << QStringLiteral("0.000000000000000000");
}

void TestUtility::floatToFixed()
{
    QFETCH(QLocale, locale);
    QFETCH(Decimal, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const ScopedLocale guard(locale);
    QCOMPARE(FloatToFixed(value, decimals), expected);
}

void TestUtility::floatToFixedOfSeconds_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("milliseconds") << 0.125 << 3 << QStringLiteral("0.125");
    // 2.25 is exact in binary, so this is a true half; rounding halves to even would give 2.2.
    QTest::newRow("binary half rounds away from zero") << 2.25 << 1 << QStringLiteral("2.3");
    // The double nearest to 0.1 is about 0.10000000000000000555, which shows in the 18th decimal.
    // The digits come from the exact binary value and not from its shortest text.
    QTest::newRow("18 digits of a binary fraction")
        << 0.1 << 18 << QStringLiteral("0.100000000000000006");
    QTest::newRow("time limit") << 2.0 << 3 << QStringLiteral("2.000");
    // Values that are not finite come out as words without decimals, whatever number of decimals
    // is asked for.
    QTest::newRow("not a number") << notANumber << 2 << QStringLiteral("NAN");
    QTest::newRow("infinity") << infinity << 2 << QStringLiteral("INF");
    QTest::newRow("minus infinity") << -infinity << 2 << QStringLiteral("-INF");
}

void TestUtility::floatToFixedOfSeconds()
{
    QFETCH(double, seconds);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const ScopedLocale guard(pointLocale());
    QCOMPARE(FloatToFixed(seconds, decimals), expected);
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
    // The integer part is grouped from the right and the fraction from the left, so 1234567 gives
    // 1,234,567 but 0.1234567 gives 0.123,456,7. A missing integer part is not filled with a zero.
    // Text that is not a plain number, such as 1e5 or NAN, is trimmed and otherwise returned as it
    // is, which lets the words from FloatToFixed pass through.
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
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    for (const QLocale &locale : bothLocales()) {
        // Kept in a variable because three rows take a pointer into it.
        const QByteArray tag = localeTag(locale);
        QTest::addRow("%s: integer part grouped", tag.constData())
            << locale << decimal("461025000") << 1
            << inLocale(locale, QStringLiteral("461,025,000.0"));
        QTest::addRow("%s: fraction grouped", tag.constData())
            << locale << decimal("0.1234567") << 7
            << inLocale(locale, QStringLiteral("0.123,456,7"));
        // Rounding comes before grouping: -1234.56 becomes -1234.6 and then -1,234.6.
        QTest::addRow("%s: negative rounded then grouped", tag.constData())
            << locale << decimal("-1234.56") << 1 << inLocale(locale, QStringLiteral("-1,234.6"));
    }
}

void TestUtility::floatToFixedGrouped()
{
    QFETCH(QLocale, locale);
    QFETCH(Decimal, value);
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
    // The two extremes have 19 digits in seven groups. The smallest value cannot be made positive
    // in 64 bits, so its digits must be found without negating it.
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
    // The width is a minimum for the whole text: 5 at width 2 gets one zero, while 123 is longer
    // than 2 and is not cut.
    QTest::newRow("padded") << qint64(5) << 2 << QStringLiteral("05");
    QTest::newRow("longer unchanged") << qint64(123) << 2 << QStringLiteral("123");
    QTest::newRow("zero padded") << qint64(0) << 2 << QStringLiteral("00");
    QTest::newRow("last channel") << qint64(15) << 2 << QStringLiteral("15");
    QTest::newRow("width zero") << qint64(7) << 0 << QStringLiteral("7");
    // A value of this length would show grouping separators if the number went through the
    // locale's own formatting.
    QTest::newRow("smallest, no grouping")
        << std::numeric_limits<qint64>::min() << 1 << QStringLiteral("-9223372036854775808");
}

void TestUtility::intToStrZ()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    // Set on purpose although no separator is expected, to show that the result does not depend on
    // the locale.
    const ScopedLocale guard(commaLocale());
    QCOMPARE(IntToStrZ(value, width), expected);
}

void TestUtility::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // The width is the length of the finished text, not the number of fill characters: 5 - 2 = 3
    // blanks are added.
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
    // Whether CR LF is added depends on the text so far, not on the new line. An empty line after
    // "a" therefore counts, while an empty line added to an empty text leaves no trace.
    QTest::newRow("empty line still adds CR LF")
        << QStringLiteral("a") << QString() << QStringLiteral("a\r\n");
    QTest::newRow("both empty") << QString() << QString() << QString();
}

void TestUtility::appendLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // The text is changed in place, so the comparison looks at the variable that was passed in.
    AppendLine(text, line);
    QCOMPARE(text, expected);
}

void TestUtility::addTrailingBackslash_data()
{
    // The platform's separator is used, so the expected character is a backslash on Windows and a
    // slash on Unix.
    const QString separator = QDir::separator();
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // Adding a separator to an empty name would turn "no folder" into the root folder.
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

void TestUtility::floatBetween_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<Decimal>("bound1");
    QTest::addColumn<Decimal>("bound2");
    QTest::addColumn<bool>("expected");
    struct Row
    {
        const char *name;
        const char *value;
        const char *bound1;
        const char *bound2;
        bool expected;
    };
    // Both bounds belong to the range and may come in either order, so -3 lies between -1 and -5.
    // In 800.000000000000001 the excess is in the 18th digit; a double cannot tell this number
    // from 800, so the comparison has to be made on Decimal values. 1e4000 would not fit into a
    // double at all.
    const Row rows[] = {
        {"lower bound, bounds reversed", "100", "800", "100", true},
        {"upper bound", "800", "100", "800", true},
        {"inside", "461.025", "100", "800", true},
        {"just below", "99.9999", "100", "800", false},
        {"just above", "800.0001", "800", "100", false},
        {"above by the 18th digit", "800.000000000000001", "100", "800", false},
        {"equal bounds", "5", "5", "5", true},
        {"negative range", "-3", "-1", "-5", true},
        {"far beyond", "1e4000", "100", "800", false},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << decimal(row.value) << decimal(row.bound1) << decimal(row.bound2)
                                << row.expected;
}

void TestUtility::floatBetween()
{
    QFETCH(Decimal, value);
    QFETCH(Decimal, bound1);
    QFETCH(Decimal, bound2);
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
    // The span from min to max is 4294967295, which does not fit into 32 bits. A check that
    // subtracts one bound from the other would overflow in the rows with the extremes.
    QTest::newRow("smallest in full range") << min << min << max << true;
    QTest::newRow("largest in full range, reversed") << max << max << min << true;
    // min + 1 is the closest lower bound that still leaves out min; the next row does the same at
    // the upper end.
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
    // The date is read before and after the stamp, because midnight may pass between the calls;
    // the stamp may then belong to either day.
    const qint64 before = epoch.daysTo(QDate::currentDate());
    const double stamp = currentTimeStamp();
    const qint64 after = epoch.daysTo(QDate::currentDate());
    // The whole part counts days since 30 December 1899, and the fraction is the part of the day
    // that has passed.
    const qint64 day = qint64(std::floor(stamp));
    QVERIFY2(day == before || day == after, qPrintable(QString::number(stamp)));
    QVERIFY(stamp - day < 1.0);
}

void TestUtility::secondsSinceAnHourAgo()
{
    // Time stamps count days, so an hour is 1/24. The answer has to be near 3600; a result left in
    // days would be about 0.04.
    const double seconds = SecondsSince(currentTimeStamp() - 1.0 / 24.0);
    // A range wide enough for any scheduler; this checks the unit, not the speed.
    QVERIFY2(seconds >= 3599.0 && seconds < 3600.0 + 600.0, qPrintable(FloatToFixed(seconds, 3)));
}

void TestUtility::delayOfZeroOrLessHandlesNoEvent_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
    // Comparisons with NaN are false, so a check for seconds <= 0 does not catch this row; it
    // takes a check that seconds is greater than 0.
    QTest::newRow("not a number") << notANumber;
}

void TestUtility::delayOfZeroOrLessHandlesNoEvent()
{
    QFETCH(double, seconds);
    bool ran = false;
    // A queued call waits in the event queue until something handles events, so the flag shows
    // whether Delay did so.
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    Delay(seconds);
    QVERIFY(!ran);
    // Without this second half the test would prove little: it shows that the call was really
    // waiting and could have run.
    QCoreApplication::processEvents();
    QVERIFY(ran);
}

void TestUtility::delayLetsQueuedEventsRun()
{
    bool queuedRan = false;
    bool timerRan = false;
    // This call cannot run unless Delay handles events, as the test itself does not return to an
    // event loop in between.
    QMetaObject::invokeMethod(
        this, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
    // Due well before the wait ends, so it must fire inside it: the wait is not cut short.
    QTimer::singleShot(10, Qt::PreciseTimer, this, [&timerRan] { timerRan = true; });
    // 50 milliseconds against the timer's 10, so a wait that stops after the first event it
    // handles misses the timer.
    Delay(0.05);
    QVERIFY(queuedRan);
    QVERIFY(timerRan);
}

void TestUtility::volumeReady_data()
{
    QTest::addColumn<QString>("relativePath");
    // The empty relative path stands for the temporary folder itself.
    QTest::newRow("existing folder") << QString();
    // The question is about the volume, not the folder, so two missing levels do not change the
    // answer.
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
    // The parent is a file, so nothing can exist below it; the answer must be false and not an
    // error.
    QTest::newRow("below a regular file") << QStringLiteral("file.txt/sub") << false;
}

void TestUtility::folderExists()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, expected);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // Opening for writing creates the file, empty; no content is needed to tell a file from a
    // folder.
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Created for each row, although just the Unix row asks about it.
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("folder")), dir.filePath(QStringLiteral("link"))));

    QCOMPARE(FolderExists(dir.path() + QLatin1Char('/') + relativePath), expected);
}

void TestUtility::ensureFilePathCreatesTwoLevels()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Native separators are used here, so on Windows the function gets backslashes. The last part
    // is taken as the file name, and the folders before it are to be created.
    const QString file = QDir::toNativeSeparators(dir.filePath(QStringLiteral("a/b/Settings.ini")));
    QVERIFY(EnsureFilePath(file));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("a/b"))).isDir());
    QVERIFY(!QFileInfo::exists(file));
    // Comparing the full list shows that both levels were made and nothing else was left behind.
    QCOMPARE(entriesBelow(dir.path()),
             QStringList({dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/b"))}));
}

void TestUtility::ensureFilePathOnExistingFolderCreatesNothing()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
    // Taken after folder a is made, so the comparison covers what the call itself changes.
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
        // A bare file name has no folder part to create. This case throws, unlike a folder that
        // cannot be created, which returns false.
        EnsureFilePath(QStringLiteral("Settings.ini"));
        // Reached when the call returns normally; an exception of another type is not caught below
        // and fails the test as well.
        QFAIL("no InputOutputError");
    } catch (const InputOutputError &error) {
        QCOMPARE(error.message(), QStringLiteral("Unable to create directory"));
    }
}

// No window is needed, but the core application made here supplies the event handling that the
// Delay tests rely on.
QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
