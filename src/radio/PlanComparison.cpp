#include "PlanComparison.h"

#include "radio/ReceiverProtocol.h"

#include <optional>

namespace {
std::optional<quint16> tableCode(const QString &text)
{
    const Decimal value = frequencyValue(text);
    if (!isValidFrequency(value))
        return std::nullopt;
    return frequencyCode(value);
}

QString codeText(const std::optional<quint16> &code)
{
    return code ? frequencyText(codeToFrequency(*code)) : QStringLiteral("not set");
}
} // namespace

QList<ChannelDifference> comparePlan(const ChannelTexts &table, const QVector<Decimal> &receiver)
{
    QList<ChannelDifference> differences;
    for (int channel = 0; channel < ChannelCount && channel < receiver.size(); ++channel) {
        const std::optional<quint16> planned = tableCode(table[channel]);
        // A read frequency is a code / 80 exactly; code 0 gives none.
        const std::optional<quint16> held = frequencyCode(receiver.at(channel));
        if (planned == held)
            continue;
        const QString receiverText = frequencyText(receiver.at(channel));
        differences.append({channel, receiverText,
                            QStringLiteral("!!!!! ") + channelLabel(channel).trimmed()
                                + QStringLiteral(": table ") + codeText(planned)
                                + QStringLiteral(", receiver ") + receiverText});
    }
    return differences;
}

QString verifyResultText(int differing)
{
    if (differing == 0)
        return QStringLiteral("Verify: the receiver holds the table's plan.");
    return QStringLiteral("Verify: %1 channels differ.").arg(differing);
}
