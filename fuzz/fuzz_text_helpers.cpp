// Texts and raw numbers through the text helpers in one of four locales: NextToken always
// shortens a text, the conversions never fail but with their error, fixed-point texts have the
// form they promise and read back to themselves, and grouping only inserts separators.
#include "FuzzSupport.h"
#include "support/Errors.h"
#include "support/uUtility.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {
QString withoutGroups(QString text)
{
    const QString group = QLocale().groupSeparator();
    if (!group.isEmpty())
        text.remove(group);
    return text;
}

bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

void checkTokens(QString text, const QString &delimiters)
{
    while (!text.isEmpty()) {
        const qsizetype before = text.size();
        NextToken(text, delimiters);
        check(text.size() < before);
    }
    check(NextToken(text, delimiters).isEmpty() && text.isEmpty());
}

void checkConversions(const QString &text)
{
    StrToFloatDef(text, Decimal(-1));
    try {
        StrToFloatPlain(text);
    } catch (const ConversionError &error) {
        check(error.message().startsWith(QLatin1Char('\''))
              && error.message().endsWith(QStringLiteral("' is not a valid floating point value")));
    }
    check(withoutGroups(GroupDigits(text)) == withoutGroups(trimControls(text)));
}

void checkFixed(const Decimal &value, int decimals)
{
    const QString fixed = FloatToFixed(value, decimals);
    const QString grouped = FloatToFixedGrouped(value, decimals);
    // Beyond the number range, which only raw bits reach.
    if (fixed == QStringLiteral("INF") || fixed == QStringLiteral("-INF")) {
        check(value.exponent() > 4931 - 19 && grouped == fixed);
        return;
    }
    const QString decimal = QLocale().decimalPoint();
    QStringView digits(fixed);
    if (digits.startsWith(QLatin1Char('-')))
        digits = digits.mid(1);
    if (decimals == 0) {
        check(isDigits(digits));
    } else {
        const qsizetype point = digits.indexOf(decimal);
        check(point > 0 && isDigits(digits.left(point)));
        check(digits.size() - point - decimal.size() == decimals
              && isDigits(digits.mid(point + decimal.size())));
    }
    check(FloatToFixed(StrToFloatPlain(fixed), decimals) == fixed);

    check(grouped == GroupDigits(fixed) && withoutGroups(grouped) == fixed);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    QLocale::setDefault(fuzzLocale(data.ConsumeIntegral<std::uint8_t>()));
    // Raw bits of the number type: any mantissa and any exponent.
    const auto mantissa = data.ConsumeIntegral<std::int64_t>();
    const auto exponent = data.ConsumeIntegral<int>();
    const int decimals = data.ConsumeIntegralInRange(0, 18);
    const QString delimiters = fuzzText(data.ConsumeRandomLengthString(4));
    const QString text = fuzzText(data.ConsumeRemainingBytesAsString());

    checkTokens(text, delimiters);
    checkConversions(text);
    checkFixed(Decimal(mantissa, exponent), decimals);
    try {
        checkFixed(StrToFloatPlain(text), decimals);
    } catch (const ConversionError &) {
    }
    return 0;
}
