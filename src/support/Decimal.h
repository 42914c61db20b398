#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// An exact decimal number, mantissa x 10^exponent. Frequencies are held in it so that texts and
// codes are the same with every compiler: a long double is 80-bit with some and 64-bit with
// others, and binary fractions cannot hold 461.025 anyway.
class Decimal
{
public:
    // The precision the program's number texts keep.
    static constexpr int SignificantDigits = 18;

    constexpr Decimal() = default;
    constexpr explicit Decimal(std::int64_t mantissa, int exponent = 0)
        : m_mantissa(mantissa)
        , m_exponent(exponent)
    {
    }

    // Blanks (U+0020 only), an optional sign, digits with at most one `decimalSeparator`, an
    // optional exponent (E or e, optional sign, digits), blanks. Digits past the 18th
    // significant one are dropped. Nothing for any other text, and for a magnitude of 10^4932
    // or more, beyond an extended float's range; smaller than 10^-4951 reads as 0.
    static std::optional<Decimal> fromText(QStringView text, QStringView decimalSeparator);

    std::int64_t mantissa() const { return m_mantissa; }
    int exponent() const { return m_exponent; }

    // Fixed-point text with '.' as decimal point and `decimals` (0 to 18) decimals: the value is
    // taken to 18 significant digits, then rounded to the decimals, a half away from zero.
    // "-" only in front of a result that is not zero. A value of 10^4932 or more, which no text
    // reads as, is "INF" or "-INF".
    QString toFixed(int decimals) const;

    // The exact product, or nothing when it does not fit in 64 bits (never for a value read
    // from text and a factor below 9).
    std::optional<Decimal> multiplied(std::int64_t factor) const;

    // The nearest integer, an exact half to the even neighbour; nothing beyond 64 bits.
    std::optional<std::int64_t> roundedHalfToEven() const;

    // Negative, zero or positive as `a` is below, equal to or above `b`.
    static int compare(const Decimal &a, const Decimal &b);

    friend bool operator==(const Decimal &a, const Decimal &b) { return compare(a, b) == 0; }
    friend bool operator!=(const Decimal &a, const Decimal &b) { return compare(a, b) != 0; }
    friend bool operator<(const Decimal &a, const Decimal &b) { return compare(a, b) < 0; }
    friend bool operator<=(const Decimal &a, const Decimal &b) { return compare(a, b) <= 0; }
    friend bool operator>(const Decimal &a, const Decimal &b) { return compare(a, b) > 0; }
    friend bool operator>=(const Decimal &a, const Decimal &b) { return compare(a, b) >= 0; }

private:
    std::int64_t m_mantissa = 0;
    int m_exponent = 0;
};
