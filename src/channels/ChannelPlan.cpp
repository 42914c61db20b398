#include "ChannelPlan.h"

#include "support/uUtility.h"

QString channelHeaderText()
{
    return QStringLiteral("Channel");
}

QString frequencyHeaderText()
{
    return QStringLiteral("Frequency");
}

QString channelLabel(int channel)
{
    return QStringLiteral(" CH ") + IntToStrZ(channel, 2);
}

long double frequencyValue(const QString &cellText)
{
    return StrToFloatDef(cellText, 0);
}

bool isValidFrequency(long double megahertz)
{
    return FloatBetween(megahertz, 100, 800);
}

QString frequencyText(long double megahertz)
{
    return FloatToFixed(megahertz, 4);
}
