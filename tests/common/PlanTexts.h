#pragma once

#include "channels/ChannelPlan.h"

#include <QStringList>

// The table's 16 texts as a list and back, for readable test rows; missing texts are empty.
inline ChannelTexts channelTextsOf(const QStringList &list)
{
    ChannelTexts texts;
    for (int channel = 0; channel < ChannelCount; ++channel)
        texts[std::size_t(channel)] = list.value(channel);
    return texts;
}

inline QStringList listOf(const ChannelTexts &texts)
{
    return QStringList(texts.begin(), texts.end());
}

// Texts that neither a list file nor the receiver can produce ("<marker> 0" .. "<marker> 15"),
// so an untouched channel shows.
inline QStringList markedPlan(const QString &marker)
{
    QStringList texts;
    for (int channel = 0; channel < ChannelCount; ++channel)
        texts << QStringLiteral("%1 %2").arg(marker).arg(channel);
    return texts;
}

inline QStringList usaStandardPlan()
{
    ChannelTexts texts;
    fillUsaStandard(texts);
    return listOf(texts);
}
