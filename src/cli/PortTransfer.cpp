#include "PortTransfer.h"

#include "radio/ReceiverLink.h"
#include "radio/TransferCommands.h"
#include "support/uGenericLogger.h"

#include <QMutexLocker>
#include <QScopeGuard>

PortTransfer::PortTransfer(CliCommand command, PortArgument port, const UploadPlan &plan,
                           bool verifyAfter)
    : m_command(command)
    , m_port(std::move(port))
    , m_plan(plan)
    , m_verifyAfter(verifyAfter)
{
}

void PortTransfer::run()
{
    // The logger's receivers belong to this thread, so these lines are this port's alone.
    const auto log = [this](const QString &text) { m_result.logTexts.append(text); };
    SetMessageHandler(log);
    setErrorHandler(log);
    ReceiverLink link;
    link.setDeviceResolver([device = m_port.device](int) { return device; });
    link.setDirectLog(log);
    {
        const QMutexLocker locker(&m_linkLock);
        m_link = &link;
    }
    const auto release = qScopeGuard([this] {
        const QMutexLocker locker(&m_linkLock);
        m_link = nullptr;
        SetMessageHandler({});
        setErrorHandler({});
    });

    TransferView view;
    view.setChannelText
        = [this](int channel, const QString &text) { m_result.downloaded[channel] = text; };
    view.stat = [](const QString &) {}; // the window's status line; results are told apart
    view.progress = [this](int sent, int count) { Q_EMIT progressed(sent, count); };
    view.markDifferences = [this](const QList<ChannelDifference> &differences) {
        m_result.differences = differences;
    };

    TransferOutcome outcome;
    if (m_stopRequested)
        outcome.stopped = true;
    else if (m_command == CliCommand::Download)
        outcome = runDownload(link, m_port.comNumber, view);
    else if (m_command == CliCommand::Upload)
        outcome = runUpload(link, m_port.comNumber, m_plan, view, m_verifyAfter);
    else
        outcome = runVerify(link, m_port.comNumber, m_plan, view);
    describe(outcome, link.port().failureReason());
}

void PortTransfer::stop()
{
    m_stopRequested = true;
    const QMutexLocker locker(&m_linkLock);
    // Queued to the transfer's thread, whose waits handle it at once.
    if (ReceiverLink *link = m_link)
        QMetaObject::invokeMethod(
            link, [link] { link->abort(); }, Qt::QueuedConnection);
}

void PortTransfer::describe(const TransferOutcome &outcome, const QString &portFailure)
{
    // The port's own words name it as "COM n (device)"; the result line names it already.
    const QString portName
        = QStringLiteral("COM %1 (%2) ").arg(m_port.comNumber).arg(m_port.device);
    const QString portReason
        = portFailure.startsWith(portName) ? portFailure.mid(portName.size()) : portFailure;
    const QString noPlan = !outcome.unchecked.isEmpty()
        ? QStringLiteral("the reply could not be checked (%1).").arg(outcome.unchecked)
        : portReason.isEmpty()
        ? QStringLiteral("no complete reply from the receiver: the plan could not be read.")
        : portReason;
    PortResult &result = m_result;
    if (outcome.stopped) {
        result.text = m_command == CliCommand::Upload
            ? QStringLiteral("stopped after %1 of %2 channels.")
                  .arg(outcome.sent)
                  .arg(outcome.count)
            : QStringLiteral("stopped.");
        return;
    }
    switch (m_command) {
    case CliCommand::Download:
        result.succeeded = outcome.completed;
        result.text = outcome.completed ? QStringLiteral("plan read.") : noPlan;
        return;
    case CliCommand::Verify:
        result.succeeded = outcome.differing == 0;
        result.text = !outcome.differing ? noPlan
            : *outcome.differing == 0    ? QStringLiteral("the receiver holds the plan.")
                                         : channelsDiffer();
        return;
    case CliCommand::Upload:
    case CliCommand::Ports:
    case CliCommand::Find:
        break;
    }
    if (!outcome.completed) {
        result.text = portReason.isEmpty()
            ? QStringLiteral("the receiver did not acknowledge %1 of %2 channels.")
                  .arg(outcome.failed)
                  .arg(outcome.sent)
            : QStringLiteral("%1 of %2 channels not set: %3")
                  .arg(outcome.failed)
                  .arg(outcome.sent)
                  .arg(portReason);
        return;
    }
    const QString uploaded
        = (outcome.sent == 1 ? QStringLiteral("1 channel uploaded")
                             : QStringLiteral("%1 channels uploaded").arg(outcome.sent));
    if (!m_verifyAfter) {
        result.succeeded = true;
        result.text = uploaded + QLatin1Char('.');
    } else if (!outcome.differing) {
        result.text = uploaded + QStringLiteral(", but the check failed: ") + noPlan;
    } else {
        result.succeeded = *outcome.differing == 0;
        result.text = result.succeeded ? uploaded + QStringLiteral(" and verified.")
                                       : uploaded + QStringLiteral(", but ") + channelsDiffer();
    }
}

QString PortTransfer::channelsDiffer() const
{
    QStringList channels;
    for (const ChannelDifference &difference : m_result.differences)
        channels.append(channelLabel(difference.channel).trimmed());
    return QStringLiteral("%1 of %2 channels differ from the list file: %3.")
        .arg(channels.size())
        .arg(ChannelCount)
        .arg(channels.join(QStringLiteral(", ")));
}
