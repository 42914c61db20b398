#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The receiver simulator as a child process; it is ended when this goes.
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
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QString m_devicePath;
};
