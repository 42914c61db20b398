#include "channels/ChannelPlan.h"
#include "support/uUtility.h"

#include <algorithm>
#include <utility>

namespace {
// The window only ever passes a channel row; anything else must not index past the array.
bool isChannel(int channel)
{
    return IntBetween(channel, 0, ChannelCount - 1);
}
} // namespace

void clearAll(ChannelTexts &texts)
{
    for (QString &text : texts)
        text.clear();
}

void insertLine(ChannelTexts &texts, int channel)
{
    if (!isChannel(channel))
        return;
    // The last channel's text falls off the end.
    std::move_backward(texts.begin() + channel, texts.end() - 1, texts.end());
    texts[channel].clear();
}

void deleteLine(ChannelTexts &texts, int channel)
{
    if (!isChannel(channel))
        return;
    std::move(texts.begin() + channel + 1, texts.end(), texts.begin() + channel);
    texts.back().clear();
}

int moveUp(ChannelTexts &texts, int channel)
{
    if (!isChannel(channel) || channel == 0)
        return channel;
    std::swap(texts[channel], texts[channel - 1]);
    return channel - 1;
}

int moveDown(ChannelTexts &texts, int channel)
{
    if (!isChannel(channel) || channel == ChannelCount - 1)
        return channel;
    std::swap(texts[channel], texts[channel + 1]);
    return channel + 1;
}
