// A whole file as a frequency list in one of four locales: reading ends with the 16 texts and
// at most an error, and every text it changed is a valid frequency written with four decimals.
#include "FuzzSupport.h"
#include "channels/FrequencyListFile.h"
#include "support/Errors.h"
#include "support/uUtility.h"

#include <QBuffer>

namespace {
// No line of a list can produce it, so an untouched channel shows.
QString untouched(int channel)
{
    return QStringLiteral("untouched %1").arg(channel);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size == 0)
        return 0;
    const QLocale locale = fuzzLocale(bytes[0]);
    QLocale::setDefault(locale);
    QByteArray file(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);

    ChannelTexts texts;
    for (int channel = 0; channel < ChannelCount; ++channel)
        texts[std::size_t(channel)] = untouched(channel);
    try {
        readFrequencyList(buffer, texts);
    } catch (const ConversionError &) {
    } catch (const InputOutputError &) {
    }

    const QString decimal = locale.decimalPoint();
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const QString &text = texts[std::size_t(channel)];
        if (text == untouched(channel))
            continue;
        const Decimal value = StrToFloatPlain(text);
        check(isValidFrequency(value));
        check(text == frequencyText(value));
        const qsizetype point = text.indexOf(decimal);
        check(point > 0 && text.size() - point - decimal.size() == 4);
    }
    return 0;
}
