#include "TransferCommands.h"

#include "channels/ChannelPlan.h"
#include "radio/ReceiverLink.h"
#include "support/uUtility.h"

namespace {
constexpr double PauseBetweenChannels = 0.025; // seconds
}

QString busyStatusText()
{
    return QStringLiteral("Busy: wait until the current transfer with the GPS has ended.");
}

void runDownload(ReceiverLink &link, int port, const TransferView &view)
{
    if (link.isBusy()) {
        view.stat(busyStatusText());
        return;
    }
    const ReceiverLink::BusyScope busy(link);
    QVector<Decimal> frequencies(ChannelCount);
    if (!link.GPS_ReadRadioFrequencies(port, frequencies)) {
        view.stat(QStringLiteral("ERROR! Unable to download frequencies from GPS!"));
        return;
    }
    for (int channel = 0; channel < ChannelCount; ++channel)
        view.setChannelText(channel, frequencyText(frequencies.at(channel)));
    view.stat(QStringLiteral("Frequencies downloaded from GPS."));
}

void runUpload(ReceiverLink &link, int port, const TransferView &view)
{
    if (link.isBusy()) {
        view.stat(busyStatusText());
        return;
    }
    const ReceiverLink::BusyScope busy(link);
    int sent = 0;
    int failed = 0;
    for (int channel = 0; channel < ChannelCount && !link.isAborted(); ++channel) {
        // Read when reached: the table stays editable while the upload runs.
        const Decimal frequency = frequencyValue(view.channelText(channel));
        if (!isValidFrequency(frequency))
            continue;
        view.stat(QStringLiteral(" Set channel ") + QString::number(channel)
                  + QStringLiteral(" to ") + frequencyText(frequency) + QStringLiteral(" MHz"));
        ++sent;
        if (!link.GPS_SetRadioFrequencies(port, channel, frequency))
            ++failed;
        if (link.isAborted())
            break;
        view.stat(QStringLiteral(" Delay..."));
        Delay(PauseBetweenChannels);
    }
    if (link.isAborted())
        view.stat(QStringLiteral("ERROR! Upload to GPS aborted."));
    else if (sent == 0)
        view.stat(
            QStringLiteral("ERROR! No valid frequency in the table: nothing was uploaded to GPS!"));
    else if (failed == 0)
        view.stat(QStringLiteral("Channels uploaded to GPS."));
    else
        view.stat(QStringLiteral("ERROR! Unable to upload %1 of %2 channels to GPS!")
                      .arg(failed)
                      .arg(sent));
}
