#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include <array>

class QEventLoop;
class TComPort;

// One framed command and its reply on an open port. Received bytes collect in InputBuffer;
// the wait for a reply runs a nested event loop, so the window stays responsive meanwhile.
class CommandExchange : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReceiveBlockSize = 10241;
    static constexpr qint64 ReplyTimeLimitNs = 2'000'000'000; // the wait ends once this is exceeded

    explicit CommandExchange(TComPort &port, QObject *parent = nullptr);

    // Sends the frame S and waits for N reply bytes; N <= 0 awaits none. R receives the whole
    // input buffer. Returns whether N bytes were there at the last check. A write failure throws
    // SerialError; a port that fails during the wait is closed and the exchange fails. A pause
    // asked for beforehand is waited out first; a stop or a port failure in it fails the exchange
    // before anything is sent.
    bool GPS_SendCmd(const QByteArray &S, int N, QByteArray &R);

    // The next frame goes out no sooner than `seconds` after the end of this exchange: the
    // receiver's pause between commands. It is timed from the end of the reply and waited out
    // on the open port just before the frame is sent, so the work between two commands (closing
    // and opening the port, logging) falls within the pause instead of adding to it.
    void pauseBeforeNextFrame(double seconds) { m_pauseSeconds = seconds; }
    // Waits out what is left of a pause that no frame has taken yet.
    void finishPause();
    // Whether the last GPS_SendCmd got as far as sending its frame.
    bool frameSent() const { return m_frameSent; }

    // Takes `Count` waiting bytes from `CP` in blocks of at most ReceiveBlockSize.
    void COMTriggerAvail(TComPort *CP, quint16 Count);

    const QByteArray &inputBuffer() const { return InputBuffer; }

    // Ends a running wait at once; the exchange then fails.
    void abort();

private:
    // False when a stop or a port failure came during the pause.
    bool pauseBeforeFrame();
    bool waitForReply(const QElapsedTimer &clock, int N, double &elapsedSeconds);
    void logPortFailure();

    TComPort &m_port;
    QByteArray InputBuffer;
    std::array<char, ReceiveBlockSize> m_receiveBlock {};
    QEventLoop *m_waitLoop = nullptr;
    bool m_abortRequested = false;
    double m_pauseSeconds = 0;
    QElapsedTimer m_sinceReply; // since the end of the last exchange
    bool m_frameSent = false;
};
