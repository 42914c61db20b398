/*
 * Turns cell texts into frequencies and back, and words the table's headers and channel labels.
 */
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

Decimal frequencyValue(const QString &cellText)
{
    // Without a number the value is 0, below the 100 that isValidFrequency requires.
    return StrToFloatDef(cellText, Decimal());
}

bool isValidFrequency(const Decimal &megahertz)
{
    return FloatBetween(megahertz, Decimal(100), Decimal(800));
}

QString frequencyText(const Decimal &megahertz)
{
    return FloatToFixed(megahertz, 4);
}
