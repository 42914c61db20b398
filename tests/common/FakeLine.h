#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <functional>

// A receiver at the far end of a line that needs no system device: the serial port opens it in
// place of its device (TComPort::setLineOpener). Frames the program writes are collected and
// may be answered with a fixed reply; what the receiver sends arrives later from the event loop,
// as from a real line. Bytes sent while the port is closed are lost, as nobody listens then.
class FakeLine : public QIODevice
{
    Q_OBJECT

public:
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
};
