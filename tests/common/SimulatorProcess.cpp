#include "SimulatorProcess.h"

#include <QDeadlineTimer>

namespace {
constexpr int StartPatienceMs = 5000;
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(StartPatienceMs))
        m_process.kill();
}

bool SimulatorProcess::start(const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(RECEIVER_SIM_PATH), arguments);
    if (!m_process.waitForStarted(StartPatienceMs))
        return false;
    const QDeadlineTimer deadline(StartPatienceMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    m_devicePath = QString::fromLocal8Bit(m_process.readLine().trimmed());
    return !m_devicePath.isEmpty();
}
