#include "FrameRecorder.h"

bool FrameRecorder::open(const QString &path, QString &error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void FrameRecorder::record(const QByteArray &frame)
{
    if (!m_file.isOpen())
        return;
    m_file.write(frame.toHex(' ').toUpper() + '\n');
    m_file.flush();
}
