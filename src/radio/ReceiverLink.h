#pragma once

#include "radio/CommandExchange.h"
#include "radio/TComPort.h"
#include "support/Decimal.h"
#include "support/EventLoopWait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

class SerialPortLister;
struct ReadReplyCheck;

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

    // Which device each port number opens.
    void setDeviceResolver(TComPort::DeviceResolver resolver)
    {
        COM.setDeviceResolver(std::move(resolver));
    }
    // The ports named in the log when a port does not open.
    void setPortLister(std::shared_ptr<const SerialPortLister> lister)
    {
        m_portLister = std::move(lister);
    }
    // Where the set command writes its frame dump: straight into the log pane.
    void setDirectLog(DirectLog log) { m_directLog = std::move(log); }

    // `frq` must hold 16 entries; it is overwritten only when all 16 were read.
    bool GPS_ReadRadioFrequencies(int COMPort, QVector<Decimal> &frq);
    // Verify's read: the same command, its reply examined (ReadReplyCheck) and waited for while
    // its frame is still arriving; the channels are logged from a sound frame only. False when no
    // reply came, as for GPS_ReadRadioFrequencies; then `check` is left as it was.
    bool readCheckedPlan(int COMPort, ReadReplyCheck &check);
    // True when the receiver answered the set command within the time limit.
    bool GPS_SetRadioFrequencies(int COMPort, int Ch, Decimal F);

    // The receiver's rest after a command, with the port closed: returns once `seconds` have
    // passed since the reply's last byte (since now when the command got no reply under way),
    // running the event loop meanwhile and at least once. False when abort() ended it.
    bool pauseAfterCommand(double seconds);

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
    // Opens the port, runs one exchange and closes the port again; a failure is logged, an
    // exchange that falls short with `failureLine`.
    bool exchangeOnce(int COMPort, const QByteArray &frame, int replyLength,
                      const QString &failureLine, QByteArray &reply,
                      const CommandExchange::ReplyUnfinished &moreToCome = {});
    // The read command up to its reply; `room` is the number of frequencies the caller can take.
    bool readPlanReply(int COMPort, int room, QByteArray &reply,
                       const CommandExchange::ReplyUnfinished &moreToCome = {});
    static void logChannelFrequencies(const QVector<Decimal> &frq);

    TComPort COM;
    CommandExchange m_exchange;
    DirectLog m_directLog;
    std::shared_ptr<const SerialPortLister> m_portLister;
    int m_busyDepth = 0;
    bool m_commandRunning = false;
    bool m_aborted = false;
    QElapsedTimer m_sinceReply; // invalid when the last command sent no frame
    EventLoopWait m_pause;
};
