#pragma once

#include <QFile>

// Appends each received frame as one line of uppercase hex bytes, flushed at once, so a test
// can read which frames arrived, in order, while the simulator still runs.
class FrameRecorder
{
public:
    bool open(const QString &path, QString &error);
    void record(const QByteArray &frame);

private:
    QFile m_file;
};
