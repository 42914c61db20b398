/*
 * Tests a decimal number held as a 64-bit mantissa and a power of ten: reading it from text,
 * multiplying it by an integer, rounding it to an integer and comparing two of them. Each
 * operation has a table and one function that runs its rows. Results that may not fit come back as
 * an optional, so the rows say first whether there is a value and only then which one.
 */
#include "DecimalTesting.h"

#include <QTest>

#include <cstdint>
#include <limits>

namespace {
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
// The range is not symmetric: negating Smallest gives 9223372036854775808, one more than Largest.
// The rows for overflow and comparison rely on this.
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();
} // namespace

class DecimalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromText_data();
    void fromText();
    void multiplied_data();
    void multiplied();
    void roundedHalfToEven_data();
    void roundedHalfToEven();
    void compare_data();
    void compare();
};

void DecimalTest::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("mantissa");
    QTest::addColumn<int>("exponent");

    const QString point = QStringLiteral(".");
    // The zero at the end is kept as a digit: four digits behind the point give 4610250 and
    // exponent -4, not 461025 and -3.
    QTest::newRow("frequency") << QStringLiteral("461.0250") << point << true << qint64(4610250)
                               << -4;
    QTest::newRow("leading zeros of a fraction")
        << QStringLiteral("0.0125") << point << true << qint64(125) << -4;
    QTest::newRow("eighteen digits kept")
        << QStringLiteral("123456789012345678") << point << true << qint64(123456789012345678) << 0;
    // Only 18 digits are kept. The dropped 9 raises the exponent from 0 to 1, so the value reads
    // as 1234567890123456780; rounding would have made the mantissa end in 679.
    QTest::newRow("the 19th digit is dropped, not rounded")
        << QStringLiteral("1234567890123456789") << point << true << qint64(123456789012345678)
        << 1;
    // The first 18 digits are the 1 and 17 fraction digits, hence exponent -17. The three nines
    // behind them change neither mantissa nor exponent.
    QTest::newRow("dropped fraction digits do not count")
        << QStringLiteral("1.23456789012345678999") << point << true << qint64(123456789012345678)
        << -17;
    // Five fraction digits give -5, and the written exponent adds 2, which makes -3: the value is
    // -461.025.
    QTest::newRow("exponent adds to the place")
        << QStringLiteral("-4.61025E+2") << point << true << qint64(-461025) << -3;
    QTest::newRow("a separator of two characters")
        << QStringLiteral("461<>025") << QStringLiteral("<>") << true << qint64(461025) << -3;
    // A value too small to hold is still valid and becomes zero, while the same exponent without
    // its minus sign is refused further down.
    QTest::newRow("an exponent of a billion digits is capped, not overflowed")
        << QStringLiteral("1e-99999999999999999999999") << point << true << qint64(0) << 0;
    // The limit applies to the place of the leading digit. Here 9.9 is 99 with exponent 4931 - 1 =
    // 4930, and its first digit stands at place 4931; 1e4932 is one place beyond.
    QTest::newRow("largest leading place")
        << QStringLiteral("9.9e4931") << point << true << qint64(99) << 4930;
    QTest::newRow("beyond the largest")
        << QStringLiteral("1e4932") << point << false << qint64(0) << 0;
    QTest::newRow("huge exponent")
        << QStringLiteral("1e99999999999999999999999") << point << false << qint64(0) << 0;
    QTest::newRow("sign alone") << QStringLiteral("-") << point << false << qint64(0) << 0;
    QTest::newRow("separator alone") << QStringLiteral(".") << point << false << qint64(0) << 0;
    QTest::newRow("second separator")
        << QStringLiteral("1.2.3") << point << false << qint64(0) << 0;
}

void DecimalTest::fromText()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, valid);
    QFETCH(qint64, mantissa);
    QFETCH(int, exponent);
    const std::optional<Decimal> value = Decimal::fromText(text, separator);
    QCOMPARE(value.has_value(), valid);
    // The value is looked at only for valid rows, because dereferencing an empty optional is
    // undefined. The zeros in the refused rows just fill the columns.
    if (valid)
        QCOMPARE(*value, Decimal(mantissa, exponent));
}

void DecimalTest::multiplied_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<qint64>("factor");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<Decimal>("product");
    QTest::newRow("frequency by 80")
        << decimal("461.03125") << qint64(80) << true << decimal("36882.5");
    // The plain product is 79999999999999999920 with exponent -15, too large for 64 bits. It fits
    // once its last zero moves into the exponent, which gives 7999999999999999992 and -14.
    QTest::newRow("eighteen digits by 80 fit") << decimal("999.999999999999999") << qint64(80)
                                               << true << Decimal(7999999999999999992, -14);
    QTest::newRow("negative factor") << decimal("1.5") << qint64(-3) << true << decimal("-4.5");
    QTest::newRow("zero factor") << decimal("1.5") << qint64(0) << true << Decimal();
    QTest::newRow("largest times one") << Decimal(Largest) << qint64(1) << true << Decimal(Largest);
    // Twice the largest is 18446744073709551614. It ends in 4, so there is no zero to move into
    // the exponent and the product is refused rather than shortened.
    QTest::newRow("largest times two does not fit")
        << Decimal(Largest) << qint64(2) << false << Decimal();
    // The product is one above Largest and ends in 8, so it cannot be held exactly either.
    QTest::newRow("smallest times minus one does not fit")
        << Decimal(Smallest) << qint64(-1) << false << Decimal();
}

void DecimalTest::multiplied()
{
    QFETCH(Decimal, value);
    QFETCH(qint64, factor);
    QFETCH(bool, fits);
    QFETCH(Decimal, product);
    const std::optional<Decimal> actual = value.multiplied(factor);
    QCOMPARE(actual.has_value(), fits);
    if (fits)
        QCOMPARE(*actual, product);
}

void DecimalTest::roundedHalfToEven_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("expected");
    // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, and 3.5 lies between
    // 3 and 4 and gives 4.
    QTest::newRow("half goes down to even") << decimal("2.5") << true << qint64(2);
    QTest::newRow("half goes up to even") << decimal("3.5") << true << qint64(4);
    QTest::newRow("half of zero") << decimal("0.5") << true << qint64(0);
    QTest::newRow("negative half to even") << decimal("-2.5") << true << qint64(-2);
    QTest::newRow("code half down") << decimal("36882.5") << true << qint64(36882);
    QTest::newRow("code half up") << decimal("36887.5") << true << qint64(36888);
    // The last digit, far behind the 5, breaks the tie. A rounding that looked at the first
    // dropped digit alone would give 36882.
    QTest::newRow("just above half") << decimal("36882.500000000001") << true << qint64(36883);
    QTest::newRow("below half") << decimal("7.4999") << true << qint64(7);
    QTest::newRow("whole number") << Decimal(65535) << true << qint64(65535);
    // The value is about 0.92 and rounds to 1. The divisor 10^19 is already above the signed
    // 64-bit range, and 10^20 in the next row is above the unsigned one too; there the value is
    // about 0.09 and gives 0.
    QTest::newRow("a mantissa over 10^19") << Decimal(Largest, -19) << true << qint64(1);
    QTest::newRow("a mantissa over 10^20") << Decimal(Largest, -20) << true << qint64(0);
    QTest::newRow("largest") << Decimal(Largest) << true << qint64(Largest);
    QTest::newRow("smallest") << Decimal(Smallest) << true << qint64(Smallest);
    QTest::newRow("beyond 64 bits") << Decimal(1, 19) << false << qint64(0);
}

void DecimalTest::roundedHalfToEven()
{
    QFETCH(Decimal, value);
    QFETCH(bool, fits);
    QFETCH(qint64, expected);
    const std::optional<std::int64_t> actual = value.roundedHalfToEven();
    QCOMPARE(actual.has_value(), fits);
    if (fits)
        QCOMPARE(qint64(*actual), expected);
}

void DecimalTest::compare_data()
{
    QTest::addColumn<Decimal>("a");
    QTest::addColumn<Decimal>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("same value, other exponent") << decimal("461.025") << decimal("461.0250") << 0;
    QTest::newRow("zeros of any exponent") << Decimal(0, 5) << Decimal(0, -5) << 0;
    // A double cannot tell these two apart, so the comparison has to work on the integers.
    QTest::newRow("by the 18th digit") << decimal("800") << decimal("800.000000000000001") << -1;
    QTest::newRow("more digits, smaller value") << decimal("99.99999") << decimal("100") << -1;
    QTest::newRow("negative below positive") << decimal("-1000") << decimal("0.001") << -1;
    QTest::newRow("negatives mirror") << decimal("-1.5") << decimal("-1.25") << -1;
    // The mantissas have 19 digits and one digit, but the values are about 9.22 and 9. Comparing
    // needs a common exponent without overflowing on the way.
    QTest::newRow("nineteen against one digit") << Decimal(Largest, -18) << Decimal(9) << 1;
    QTest::newRow("smallest against largest") << Decimal(Smallest) << Decimal(Largest) << -1;
}

void DecimalTest::compare()
{
    QFETCH(Decimal, a);
    QFETCH(Decimal, b);
    QFETCH(int, order);
    QCOMPARE(Decimal::compare(a, b), order);
    // The swapped call must give the opposite sign, so each row tests both directions. The results
    // must be exactly -1, 0 or 1, not just any negative or positive number.
    QCOMPARE(Decimal::compare(b, a), -order);
}

QTEST_GUILESS_MAIN(DecimalTest)
#include "tst_decimal.moc"
