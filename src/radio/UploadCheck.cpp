/*
 * Sorts channel texts by what an Upload would do with them and words the result for the user. The
 * table's warnings, the log notes and the count of channels to send rest on one classification, so
 * they agree on which cells go out. Nothing is stored between calls, so their order is free.
 */
#include "UploadCheck.h"

#include "radio/ReceiverProtocol.h"
#include "support/uUtility.h"

#include <algorithm>

namespace {
QString channelName(int channel)
{
    return channelLabel(channel).trimmed();
}

QString codeText(quint16 code)
{
    return frequencyText(codeToFrequency(code));
}
} // namespace

// A code comes back only with Rounded or AsTyped; the message builders dereference it for Rounded
// without a test.
CellCheck checkCell(const QString &cellText)
{
    if (trimControls(cellText).isEmpty())
        return {};
    const Decimal value = frequencyValue(cellText);
    if (!isValidFrequency(value))
        return {CellUpload::NotAFrequency, std::nullopt};
    // Every frequency from 100 to 800 MHz has a code.
    const std::optional<quint16> code = frequencyCode(value);
    // Converting the code back shows whether rounding changed the value: only an exact match
    // counts as typed. Testing `code` first keeps an empty optional from being dereferenced.
    const bool onRaster = code && codeToFrequency(*code) == value;
    return {onRaster ? CellUpload::AsTyped : CellUpload::Rounded, code};
}

QString cellWarning(const CellCheck &check)
{
    switch (check.upload) {
    case CellUpload::NotAFrequency:
        return QStringLiteral(
            "Not a frequency from 100 to 800 MHz: this channel will not be uploaded.");
    case CellUpload::Rounded:
        return QStringLiteral("The receiver works in 12.5 kHz steps: this channel will be set to ")
            + codeText(*check.code) + QStringLiteral(" MHz.");
    case CellUpload::Empty:
    case CellUpload::AsTyped:
        break;
    }
    return QString();
}

QStringList uploadNotes(const ChannelTexts &texts)
{
    QStringList notes;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // Trimmed here as well because the notes quote this text.
        const QString text = trimControls(texts[channel]);
        const CellCheck check = checkCell(text);
        if (check.upload == CellUpload::NotAFrequency)
            notes << QStringLiteral("Not uploaded: ") + channelName(channel) + QStringLiteral(" \"")
                    + text + QStringLiteral("\" is not a frequency from 100 to 800 MHz.");
        else if (check.upload == CellUpload::Rounded)
            notes << QStringLiteral("Rounded: ") + channelName(channel) + QLatin1Char(' ') + text
                    + QStringLiteral(" will be set to ") + codeText(*check.code)
                    + QStringLiteral(" MHz (12.5 kHz steps).");
    }
    return notes;
}

int channelsToSend(const ChannelTexts &texts)
{
    // Rounded cells count too, since they carry a code.
    return int(std::count_if(texts.begin(), texts.end(),
                             [](const QString &text) { return checkCell(text).code.has_value(); }));
}
