/*
 * Turns the channel texts into CR LF lines of zero-based channel number and frequency, and hands
 * them to the device in one write.
 */
#include "channels/FrequencyListFile.h"
#include "channels/ListFileText.h"
#include "support/Errors.h"

#include <QIODevice>

void writeFrequencyList(QIODevice &device, const ChannelTexts &texts)
{
    QString lines;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const Decimal value = frequencyValue(texts[std::size_t(channel)]);
        // A skipped channel leaves a gap: later lines keep their own numbers.
        if (isValidFrequency(value))
            lines += QString::number(channel) + QLatin1Char(' ') + frequencyText(value)
                + QStringLiteral("\r\n");
    }
    const QByteArray bytes = encodeListText(lines);
    if (device.write(bytes) != bytes.size())
        throw InputOutputError(device.errorString());
}
