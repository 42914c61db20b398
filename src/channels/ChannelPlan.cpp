#include "ChannelPlan.h"

#include "support/uUtility.h"

QString ChannelHeaderText()
{
    return QStringLiteral("Channel");
}

QString FrequencyHeaderText()
{
    return QStringLiteral("Frequency");
}

QString ChannelLabel(int channel)
{
    return QStringLiteral(" CH ") + IntToStrZ(channel, 2);
}

long double FrequencyValue(const QString &cellText)
{
    return StrToFloatDef(cellText, 0);
}

bool IsValidFrequency(long double megahertz)
{
    return FloatBetween(megahertz, 100, 800);
}

QString FrequencyText(long double megahertz)
{
    return FloatToFixed(megahertz, 4);
}
