#pragma once

#include "support/Decimal.h"

#include <QString>

#include <array>

// The channel plan lives in the window's table as 16 free texts; these are the rules that say
// what a text means and the editing commands that rearrange them.
constexpr int ChannelCount = 16;
using ChannelTexts = std::array<QString, ChannelCount>;

QString channelHeaderText(); // "Channel"
QString frequencyHeaderText(); // "Frequency"
QString channelLabel(int channel); // " CH 00" .. " CH 15"

// The value of a cell: the leading number of its text, 0 when there is none.
Decimal frequencyValue(const QString &cellText);
// 100 to 800 MHz inclusive, tested on the value before any rounding.
bool isValidFrequency(const Decimal &megahertz);
// How the program writes a frequency into a cell or a file: four decimals.
QString frequencyText(const Decimal &megahertz);

// Editing commands. `channel` is the current channel (0..15); the Move commands return the
// channel that is current afterwards.
void clearAll(ChannelTexts &texts);
void insertLine(ChannelTexts &texts, int channel);
void deleteLine(ChannelTexts &texts, int channel);
int moveUp(ChannelTexts &texts, int channel);
int moveDown(ChannelTexts &texts, int channel);
// Overwrites all 16 texts with the US standard list, each piece unchanged but for the locale's
// decimal separator.
void fillUsaStandard(ChannelTexts &texts);
