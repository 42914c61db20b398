#pragma once

#include "FrameRecorder.h"
#include "FrameScanner.h"
#include "LineWriter.h"
#include "SimOptions.h"
#include "SimulatedRadio.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// Reads commands from the pseudo-terminal, lets the radio answer them and sends the answers,
// bent by the fault options (short, garbage, extra, flood, silent, exit mid-reply).
class ReceiverSession : public QObject
{
    Q_OBJECT
public:
    ReceiverSession(const SimOptions &options, int masterFd, FrameRecorder &recorder,
                    QObject *parent = nullptr);

private:
    void readInput();
    void takeFrames();
    void handleFrame(const QByteArray &frame);
    void sendReply(QByteArray reply);
    void sendFlood();
    void dropPartialFrame();

    SimOptions m_options;
    int m_fd;
    FrameRecorder &m_recorder;
    FrameScanner m_scanner;
    SimulatedRadio m_radio;
    LineWriter m_writer;
    QSocketNotifier m_readable;
    QTimer m_resumeReading;
    QTimer m_partialFrameTimeout;
    QTimer m_floodTimer;
    QElapsedTimer m_floodClock;
    bool m_leaving = false;
};
