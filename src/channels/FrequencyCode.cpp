#include "FrequencyCode.h"

Decimal codeToFrequency(quint16 code)
{
    return Decimal(std::int64_t(code) * 125, -4);
}

std::optional<quint16> frequencyCode(const Decimal &megahertz)
{
    // 1 000 000 / 12 500 is 80 exactly. The product of a value of at most 18 digits, as every
    // text gives, always fits; one that does not is refused.
    const std::optional<Decimal> steps = megahertz.multiplied(80);
    if (!steps || *steps < Decimal(1) || *steps > Decimal(65535))
        return std::nullopt;
    return static_cast<quint16>(steps->roundedHalfToEven().value_or(0));
}
