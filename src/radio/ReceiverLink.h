#pragma once

#include "radio/CommandExchange.h"
#include "radio/TComPort.h"
#include "support/Decimal.h"

#include <QObject>
#include <QVector>

#include <functional>

// The receiver commands: read all channel frequencies, set one channel. Each command opens the
// port, runs one exchange and closes the port again, whatever happens. Only one command runs
// at a time; a transfer of several commands holds the link busy with a BusyScope.
// The link must outlive any command running on it: a window that closes during a transfer
// calls abort() and destroys the link only once the command has returned.
class ReceiverLink : public QObject
{
    Q_OBJECT

public:
    using DirectLog = std::function<void(const QString &)>;

    explicit ReceiverLink(QObject *parent = nullptr);

    TComPort &port() { return COM; }

    // The settings file whose [PORTS] section maps port numbers to devices.
    void setSettingsFile(const QString &settingsFile) { COM.setSettingsFile(settingsFile); }
    // Where the set command writes its frame dump: straight into the log pane.
    void setDirectLog(DirectLog log) { m_directLog = std::move(log); }

    // `frq` must hold 16 entries; it is overwritten only when all 16 were read.
    bool GPS_ReadRadioFrequencies(int COMPort, QVector<Decimal> &frq);
    // True when the receiver answered the set command within the time limit.
    bool GPS_SetRadioFrequencies(int COMPort, int Ch, Decimal F);

    bool isBusy() const { return m_busyDepth > 0; }
    // Whether abort() ended the transfer that holds the link busy now.
    bool isAborted() const { return m_aborted; }
    // Ends the running transfer at once: the port closes and the waiting command fails.
    void abort();

    // Holds the link busy for its lifetime.
    class BusyScope
    {
    public:
        explicit BusyScope(ReceiverLink &link);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        ReceiverLink &m_link;
    };

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    bool refusedWhileRunning();
    bool openPort(int COMPort);

    TComPort COM;
    CommandExchange m_exchange;
    DirectLog m_directLog;
    int m_busyDepth = 0;
    bool m_commandRunning = false;
    bool m_aborted = false;
};
