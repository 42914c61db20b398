#include "Decimal.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

namespace {
// An extended float reaches about 1.19 x 10^4932 and denormals down to about 3.6 x 10^-4951.
constexpr std::int64_t LargestLeadingExponent = 4931;
constexpr std::int64_t SmallestLeadingExponent = -4951;
// Written exponents are only counted this far: anything larger is out of range either way.
constexpr std::int64_t ExponentCap = 1'000'000'000;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

std::uint64_t magnitude(std::int64_t value)
{
    // Well defined for the smallest value too, whose negation does not fit.
    return value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
}

int digitCount(std::uint64_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

std::uint64_t powerOfTen(int exponent)
{
    std::uint64_t result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

// Adds one in the last place of a run of decimal digits; true when it carries out of the first.
bool incremented(QByteArray &digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != '9') {
            digits[i] = char(digits.at(i) + 1);
            return false;
        }
        digits[i] = '0';
    }
    return true;
}
} // namespace

std::optional<Decimal> Decimal::fromText(QStringView text, QStringView decimalSeparator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? text.at(k) : QChar(); };
    while (at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        negative = text.at(i++) == QLatin1Char('-');

    std::int64_t mantissa = 0;
    std::int64_t exponent = 0;
    int kept = 0;
    qsizetype digits = 0;
    bool inFraction = false;
    while (i < n) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            const int digit = c.unicode() - '0';
            ++digits;
            ++i;
            if (kept == 0 && digit == 0) {
                if (inFraction)
                    --exponent;
            } else if (kept < SignificantDigits) {
                mantissa = mantissa * 10 + digit;
                ++kept;
                if (inFraction)
                    --exponent;
            } else if (!inFraction) {
                ++exponent; // a dropped digit still counts in the integer part
            }
        } else if (!inFraction && !decimalSeparator.isEmpty()
                   && text.mid(i).startsWith(decimalSeparator)) {
            inFraction = true;
            i += decimalSeparator.size();
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;

    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        ++i;
        bool negativeExponent = false;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
            negativeExponent = text.at(i++) == QLatin1Char('-');
        std::int64_t written = 0;
        qsizetype exponentDigits = 0;
        while (isAsciiDigit(at(i))) {
            written = std::min(written * 10 + (text.at(i).unicode() - '0'), ExponentCap);
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0)
            return std::nullopt;
        exponent += negativeExponent ? -written : written;
    }
    while (at(i) == QLatin1Char(' '))
        ++i;
    if (i != n)
        return std::nullopt;

    if (mantissa == 0)
        return Decimal();
    const std::int64_t leading = exponent + kept - 1;
    if (leading > LargestLeadingExponent)
        return std::nullopt;
    if (leading < SmallestLeadingExponent)
        return Decimal();
    return Decimal(negative ? -mantissa : mantissa, int(exponent));
}

QString Decimal::toFixed(int decimals) const
{
    decimals = std::clamp(decimals, 0, SignificantDigits);
    QByteArray digits = QByteArray::number(quint64(magnitude(m_mantissa)));
    std::int64_t exponent = m_exponent;
    if (digits.size() > SignificantDigits) {
        const bool up = digits.at(SignificantDigits) >= '5';
        exponent += digits.size() - SignificantDigits;
        digits.truncate(SignificantDigits);
        if (up && incremented(digits))
            digits.prepend('1');
    }

    // Beyond the range a text can reach the value is infinite for the number type; writing it
    // out would take up to two billion digits.
    if (exponent + digits.size() - 1 > LargestLeadingExponent)
        return m_mantissa < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    QByteArray integerPart("0");
    QByteArray fraction;
    // Below half a unit of the last decimal the value is zero; this also keeps a tiny exponent
    // from asking for a huge run of zeros.
    if (m_mantissa != 0 && digits.size() + exponent >= -decimals) {
        if (exponent >= 0) {
            integerPart = digits + QByteArray(exponent, '0');
        } else if (-exponent >= digits.size()) {
            fraction = QByteArray(-exponent - digits.size(), '0') + digits;
        } else {
            integerPart = digits.left(digits.size() + exponent);
            fraction = digits.right(-exponent);
        }
    }
    if (fraction.size() > decimals) {
        const bool up = fraction.at(decimals) >= '5';
        fraction.truncate(decimals);
        if (up && incremented(fraction) && incremented(integerPart))
            integerPart.prepend('1');
    } else {
        fraction.append(QByteArray(decimals - fraction.size(), '0'));
    }

    QString result = QString::fromLatin1(integerPart);
    if (decimals > 0)
        result += QLatin1Char('.') + QString::fromLatin1(fraction);
    const auto nonZero = [](char c) { return c != '0'; };
    if (m_mantissa < 0
        && (std::any_of(integerPart.cbegin(), integerPart.cend(), nonZero)
            || std::any_of(fraction.cbegin(), fraction.cend(), nonZero)))
        result.prepend(QLatin1Char('-'));
    return result;
}

std::optional<Decimal> Decimal::multiplied(std::int64_t factor) const
{
    std::int64_t exponent = m_exponent;
    if (factor == 0 || m_mantissa == 0)
        return Decimal();
    while (factor % 10 == 0) {
        factor /= 10;
        ++exponent;
    }
    const std::uint64_t a = magnitude(m_mantissa);
    const std::uint64_t b = magnitude(factor);
    constexpr auto Largest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (a > Largest / b || exponent > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto product = std::int64_t(a * b);
    return Decimal((m_mantissa < 0) != (factor < 0) ? -product : product, int(exponent));
}

std::optional<std::int64_t> Decimal::roundedHalfToEven() const
{
    const bool negative = m_mantissa < 0;
    std::uint64_t whole = magnitude(m_mantissa);
    if (m_exponent >= 0) {
        for (int i = 0; i < m_exponent && whole != 0; ++i) {
            if (whole > std::numeric_limits<std::uint64_t>::max() / 10)
                return std::nullopt;
            whole *= 10;
        }
    } else if (m_exponent < -19) {
        whole = 0; // a 64-bit mantissa over 10^20 stays below 0.1
    } else {
        const std::uint64_t divisor = powerOfTen(-m_exponent);
        const std::uint64_t remainder = whole % divisor;
        whole /= divisor;
        const std::uint64_t half = divisor / 2;
        if (remainder > half || (remainder == half && whole % 2 != 0))
            ++whole;
    }
    constexpr auto Largest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (whole > Largest + (negative ? 1 : 0))
        return std::nullopt;
    if (!negative)
        return std::int64_t(whole);
    return whole == 0 ? 0 : -std::int64_t(whole - 1) - 1;
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    const int signA = (a.m_mantissa > 0) - (a.m_mantissa < 0);
    const int signB = (b.m_mantissa > 0) - (b.m_mantissa < 0);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    if (signA == 0)
        return 0;
    std::uint64_t magnitudeA = magnitude(a.m_mantissa);
    std::uint64_t magnitudeB = magnitude(b.m_mantissa);
    const int digitsA = digitCount(magnitudeA);
    const int digitsB = digitCount(magnitudeB);
    const std::int64_t leadingA = std::int64_t(a.m_exponent) + digitsA;
    const std::int64_t leadingB = std::int64_t(b.m_exponent) + digitsB;
    int order = 0;
    if (leadingA != leadingB) {
        order = leadingA < leadingB ? -1 : 1;
    } else {
        // Same leading place: widen the shorter to the other's digits (at most 19, fits).
        if (digitsA < digitsB)
            magnitudeA *= powerOfTen(digitsB - digitsA);
        else
            magnitudeB *= powerOfTen(digitsA - digitsB);
        order = (magnitudeA > magnitudeB) - (magnitudeA < magnitudeB);
    }
    return signA * order;
}
