#pragma once

#include "channels/ChannelPlan.h"
#include "radio/TransferCommands.h"

#include <QStringList>

#include <functional>

// The window's side of a Download or Upload: sixteen channel texts and the status lines shown.
struct FakeTransferView
{
    ChannelTexts texts;
    QStringList statusLines;
    // Runs on each status line, as the window's event handling would during a transfer.
    std::function<void(const QString &)> onStat;

    TransferView view()
    {
        return TransferView {[this](int channel) { return texts.at(channel); },
                             [this](int channel, const QString &text) { texts.at(channel) = text; },
                             [this](const QString &text) {
                                 statusLines.append(text);
                                 if (onStat)
                                     onStat(text);
                             }};
    }
};
