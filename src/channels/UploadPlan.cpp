/*
 * Judges what an upload makes of each channel's text and words the outcome for the user. The
 * constructor runs every text through checkValue once and stores the result, which note and notes
 * only read. checkCell takes the same judgement for a single cell, and cellWarning puts it into
 * words.
 */
#include "UploadPlan.h"

#include "channels/FrequencyCode.h"
#include "support/uUtility.h"

namespace {
QString channelName(int channel)
{
    return channelLabel(channel).trimmed();
}

QString codeText(quint16 code)
{
    return frequencyText(codeToFrequency(code));
}

CellCheck checkValue(bool empty, const Decimal &value)
{
    if (empty)
        return {};
    if (!isValidFrequency(value))
        return {CellUpload::NotAFrequency, std::nullopt};
    // Every frequency from 100 to 800 MHz has a code.
    const std::optional<quint16> code = frequencyCode(value);
    // Converting the code back shows whether anything was lost: with steps at multiples of 12.5
    // kHz, 461.0250 returns equal and is AsTyped, while 461.03 returns as another value and is
    // Rounded.
    const bool onRaster = code && codeToFrequency(*code) == value;
    return {onRaster ? CellUpload::AsTyped : CellUpload::Rounded, code};
}
} // namespace

CellCheck checkCell(const QString &cellText)
{
    // Text that trims to nothing is Empty, not NotAFrequency, so a blank cell raises no warning.
    return checkValue(trimControls(cellText).isEmpty(), frequencyValue(cellText));
}

QString cellWarning(const CellCheck &check)
{
    switch (check.upload) {
    case CellUpload::NotAFrequency:
        return QStringLiteral(
            "Not a frequency from 100 to 800 MHz: this channel will not be uploaded.");
    // Dereferencing the code relies on every valid frequency having one.
    case CellUpload::Rounded:
        return QStringLiteral("The receiver works in 12.5 kHz steps: this channel will be set to ")
            + codeText(*check.code) + QStringLiteral(" MHz.");
    case CellUpload::Empty:
    case CellUpload::AsTyped:
        break;
    }
    return QString();
}

UploadPlan::UploadPlan(const ChannelTexts &texts)
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        PlannedChannel &planned = m_channels[channel];
        planned.text = trimControls(texts[channel]);
        planned.frequency = frequencyValue(planned.text);
        planned.check = checkValue(planned.text.isEmpty(), planned.frequency);
        if (planned.isSent())
            ++m_count;
    }
}

// The index must lie from 0 to ChannelCount - 1.
QString UploadPlan::note(int channel) const
{
    const PlannedChannel &planned = m_channels[channel];
    if (planned.check.upload == CellUpload::NotAFrequency)
        return QStringLiteral("Not uploaded: ") + channelName(channel) + QStringLiteral(" \"")
            + planned.text + QStringLiteral("\" is not a frequency from 100 to 800 MHz.");
    if (planned.check.upload == CellUpload::Rounded)
        return QStringLiteral("Rounded: ") + channelName(channel) + QLatin1Char(' ') + planned.text
            + QStringLiteral(" will be set to ") + codeText(*planned.check.code)
            + QStringLiteral(" MHz (12.5 kHz steps).");
    return QString();
}

QStringList UploadPlan::notes() const
{
    QStringList notes;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // Notes come in channel order; channels without one add no blank line.
        if (const QString text = note(channel); !text.isEmpty())
            notes << text;
    }
    return notes;
}
