#pragma once

#include <QString>

#include <array>

// The channel plan lives in the window's table as 16 free texts; these are the rules that say
// what a text means and the editing commands that rearrange them.
constexpr int ChannelCount = 16;
using ChannelTexts = std::array<QString, ChannelCount>;

QString ChannelHeaderText(); // "Channel"
QString FrequencyHeaderText(); // "Frequency"
QString ChannelLabel(int channel); // " CH 00" .. " CH 15"

// The value of a cell: the leading number of its text, 0 when there is none.
long double FrequencyValue(const QString &cellText);
// 100 to 800 MHz inclusive, tested on the value before any rounding.
bool IsValidFrequency(long double megahertz);
// How the program writes a frequency into a cell or a file: four decimals.
QString FrequencyText(long double megahertz);

// Editing commands. `channel` is the current channel (0..15); the Move commands return the
// channel that is current afterwards.
void ClearAll(ChannelTexts &texts);
void InsertLine(ChannelTexts &texts, int channel);
void DeleteLine(ChannelTexts &texts, int channel);
int MoveUp(ChannelTexts &texts, int channel);
int MoveDown(ChannelTexts &texts, int channel);
// Overwrites all 16 texts with the US standard list, each piece unchanged.
void FillUsaStandard(ChannelTexts &texts);
