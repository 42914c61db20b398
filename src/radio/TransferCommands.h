#pragma once

#include <QString>

#include <functional>

class ReceiverLink;

// What the Download and Upload commands need of the window: the channel texts and the
// status line.
struct TransferView
{
    std::function<QString(int channel)> channelText;
    std::function<void(int channel, const QString &text)> setChannelText;
    std::function<void(const QString &text)> stat;
};

// The status text of a Download or Upload asked for while another transfer runs.
QString busyStatusText();

// Reads the 16 frequencies from the receiver on `port` into the channel texts.
void runDownload(ReceiverLink &link, int port, const TransferView &view);
// Sends every channel whose text holds a valid frequency, one command per channel.
void runUpload(ReceiverLink &link, int port, const TransferView &view);
