#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QStringList>

#include <functional>

// A receiver at the far end of a line that needs no system device: the serial port opens it in
// place of its device (TComPort::setLineOpener). Frames the program writes are collected and
// may be answered with a fixed reply; what the receiver sends arrives later from the event loop,
// as from a real line. Bytes sent while the port is closed are lost, as nobody listens then.
class FakeLine : public QIODevice
{
    Q_OBJECT

public:
    FakeLine() { m_clock.start(); }

    // The device name that stands for this line.
    static QString deviceName() { return QStringLiteral("fake-line"); }

    // Resolves COM `comNumber` to this line and every other port number as by default; only
    // this line opens.
    std::function<QString(int)> deviceResolver(int comNumber) const;
    std::function<QIODevice *(const QString &)> opener();

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Sent back after each frame; empty means silence.
    void setReply(const QByteArray &reply) { m_reply = reply; }

    // Bytes written by the program so far, and the frames among them (each ends in CR LF).
    const QByteArray &received() const { return m_received; }
    QList<QByteArray> frames() const;

    void send(const QByteArray &bytes);

    // What happened on the line, in order: "open", "frame" (one came in), "reply" (its last
    // byte went out), "close", and whatever a test marks itself; with the time of each.
    struct Event
    {
        QString what;
        qint64 ns = 0; // since the line was made
    };
    void mark(const QString &what) { m_timeline.append({what, m_clock.nsecsElapsed()}); }
    const QList<Event> &timeline() const { return m_timeline; }
    QStringList timelineNames() const;

Q_SIGNALS:
    void frameReceived();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void answerFrames();

    QByteArray m_incoming;
    QByteArray m_received;
    QByteArray m_pending;
    QByteArray m_reply;
    QElapsedTimer m_clock;
    QList<Event> m_timeline;
};
