#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// The receiver's end of a pseudo-terminal. The program opens slavePath() as its serial port;
// every frame it sends is collected and may be answered with a fixed reply.
class FakeReceiver : public QObject
{
    Q_OBJECT

public:
    FakeReceiver();
    ~FakeReceiver() override;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Sent back after each frame; empty means silence.
    void setReply(const QByteArray &reply) { m_reply = reply; }
    // Hang up right after the reply, as a receiver losing power mid-answer would.
    void setHangUpAfterReply(bool hangUp) { m_hangUpAfterReply = hangUp; }

    // Bytes sent to the receiver so far, and the frames among them (each ends in CR LF).
    const QByteArray &received() const { return m_received; }
    QList<QByteArray> frames() const;

    void send(const QByteArray &bytes);
    // Bytes sent that wait in the system's queue for the program to read them.
    int queuedForProgram() const;
    void hangUp();

    // Resolves COM `comNumber` to slavePath() and every other port number as by default.
    std::function<QString(int)> deviceResolver(int comNumber) const;

Q_SIGNALS:
    void frameReceived();

private:
    void readFromProgram();

    int m_master = -1;
    int m_slave = -1; // kept open so the line settings and the master survive the program's close
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_received;
    QByteArray m_pending;
    QByteArray m_reply;
    bool m_hangUpAfterReply = false;
};
