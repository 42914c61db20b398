#include "SimulatorProcess.h"

#include <QDeadlineTimer>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#endif

namespace {
constexpr int StartPatienceMs = 5000;
}

#ifdef Q_OS_WIN

namespace {
// The broker looks for requests every 20 ms.
constexpr int BrokerPollMs = 10;
// Requests of one test program are told apart by a count.
int requestCount = 0;
} // namespace

QString SimulatorProcess::brokerFile(const char *suffix) const
{
    return QDir(qEnvironmentVariable("QUORVEL_SIMULATOR_BROKER"))
        .filePath(m_requestId + QLatin1String(suffix));
}

SimulatorProcess::~SimulatorProcess()
{
    if (m_requestId.isEmpty())
        return;
    QFile end(brokerFile(".end"));
    if (!end.open(QIODevice::WriteOnly)) {
        qWarning("The simulator broker could not be told to stop simulator %s",
                 qPrintable(m_requestId));
        return;
    }
    end.close();
    // Its port is free again when the broker has taken the reply away.
    const QDeadlineTimer deadline(StartPatienceMs);
    while (QFile::exists(brokerFile(".reply")) && !deadline.hasExpired())
        QThread::msleep(BrokerPollMs);
}

bool SimulatorProcess::hasEnded() const
{
    return QFile::exists(brokerFile(".gone"));
}

bool SimulatorProcess::start(const QStringList &arguments)
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_SIMULATOR_BROKER")) {
        qWarning("No simulator broker: run the test through tools/windows/wine-run.sh");
        return false;
    }
    m_requestId
        = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++requestCount);
    QSaveFile request(brokerFile(".request"));
    if (!request.open(QIODevice::WriteOnly))
        return false;
    for (const QString &argument : arguments)
        request.write(argument.toLocal8Bit() + '\n');
    if (!request.commit())
        return false;
    QFile reply(brokerFile(".reply"));
    const QDeadlineTimer deadline(2 * StartPatienceMs);
    while (!reply.exists()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(BrokerPollMs);
    }
    if (!reply.open(QIODevice::ReadOnly))
        return false;
    m_devicePath = QString::fromLatin1(reply.readAll());
    return !m_devicePath.isEmpty();
}

#else

bool SimulatorProcess::hasEnded() const
{
    return m_process.state() == QProcess::NotRunning;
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

#endif
