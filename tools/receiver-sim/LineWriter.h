#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

// Sends bytes to the pseudo-terminal, either as fast as it takes them or like a serial line of
// a given baud rate (10 bits a byte): byte k of a transmission leaves k byte times after the
// line became free, on an absolute schedule so that late wake-ups do not add up.
class LineWriter : public QObject
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // A baud rate of 0 sends without pacing.
    LineWriter(int fd, int baudRate, QObject *parent = nullptr);

    // How long one byte takes on the line; zero without pacing.
    Clock::duration byteTime() const { return m_byteTime; }

    // Paced, the first byte is due one byte time after `lineFree` or after the bytes still
    // queued, whichever is later.
    void send(const QByteArray &bytes, Clock::time_point lineFree = {});
    bool isIdle() const { return m_pending.isEmpty(); }

Q_SIGNALS:
    // All queued bytes have gone out; `count` is how many since the last time.
    void drained(qsizetype count);

private:
    void sendDueBytes();
    // Writes up to `limit` pending bytes; returns how many went out.
    qsizetype writePending(qsizetype limit);
    void afterWrite();

    int m_fd;
    Clock::duration m_byteTime {};
    QByteArray m_pending;
    qsizetype m_sentSinceDrained = 0;
    QSocketNotifier m_writable;
    QTimer m_paceTimer;
    Clock::time_point m_nextDue; // when the first pending byte has fully gone over the line
};
