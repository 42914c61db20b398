#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The receiver simulator as a child process; it is ended when this goes. In the Windows build
// under Wine the simulator stays a Linux program: it is asked for from the broker that the test's
// launcher runs beside the test (tools/windows/simulator-broker.sh), and its device is a COM port.
class SimulatorProcess
{
public:
    SimulatorProcess() = default;
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess &) = delete;
    SimulatorProcess &operator=(const SimulatorProcess &) = delete;

    // Starts it and reads the device path from its first line of output.
    bool start(const QStringList &arguments);
    QString devicePath() const { return m_devicePath; }
    // Whether it has ended by itself (or was stopped).
    bool hasEnded() const;
#ifndef Q_OS_WIN
    QProcess &process()
    {
        return m_process;
    }
#endif

private:
#ifdef Q_OS_WIN
    QString brokerFile(const char *suffix) const;
    QString m_requestId;
#else
    QProcess m_process;
#endif
    QString m_devicePath;
};
