#pragma once

#include "radio/PlanComparison.h"

#include <QList>
#include <QString>

#include <functional>

class ReceiverLink;

// What the Download, Upload and Verify commands need of the window: the channel texts and the
// status line, and optionally a progress display and the marks of a Verify.
struct TransferView
{
    std::function<QString(int channel)> channelText;
    std::function<void(int channel, const QString &text)> setChannelText;
    std::function<void(const QString &text)> stat;
    // Channel `channel` of `count` is under way; a count of 0 means no measure of the progress.
    std::function<void(int channel, int count)> progress;
    // The channels in which the receiver differs from the table.
    std::function<void(const QList<ChannelDifference> &differences)> markDifferences;
};

// The status text of a Download or Upload asked for while another transfer runs.
QString busyStatusText();

// Reads the 16 frequencies from the receiver on `port` into the channel texts.
void runDownload(ReceiverLink &link, int port, const TransferView &view);
// Sends every channel whose text holds a valid frequency, one command per channel; with
// `verifyAfter` a Verify follows when at least one channel was sent.
void runUpload(ReceiverLink &link, int port, const TransferView &view, bool verifyAfter = false);
// Reads the plan from the receiver and compares it with the channel texts.
void runVerify(ReceiverLink &link, int port, const TransferView &view);
