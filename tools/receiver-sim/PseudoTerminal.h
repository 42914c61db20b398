#pragma once

#include <QString>

// A pseudo-terminal pair in raw mode. The simulator keeps a descriptor of the device side
// open itself, so a client that closes and reopens the device never leaves the master side
// hung up.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool open(QString &error);
    int masterFd() const { return m_master; }
    QString devicePath() const { return m_devicePath; }

private:
    int m_master = -1;
    int m_device = -1;
    QString m_devicePath;
};
