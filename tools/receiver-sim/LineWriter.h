#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// Sends bytes to the pseudo-terminal, either as fast as it takes them or paced like a 9600-baud
// line (10 bits a byte) by a timer that releases the bytes due so far.
class LineWriter : public QObject
{
    Q_OBJECT
public:
    LineWriter(int fd, bool paced, QObject *parent = nullptr);

    void send(const QByteArray &bytes);
    bool isIdle() const { return m_pending.isEmpty(); }

Q_SIGNALS:
    void drained();

private:
    void releaseDueBytes();
    // Writes up to `limit` pending bytes; returns how many went out.
    qsizetype writePending(qsizetype limit);
    void afterWrite();

    int m_fd;
    bool m_paced;
    QByteArray m_pending;
    QSocketNotifier m_writable;
    QTimer m_paceTimer;
    QElapsedTimer m_lineClock;
    qint64 m_bytesSinceClock = 0;
};
