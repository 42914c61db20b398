#include "Timeline.h"

bool Timeline::open(const QString &path, QString &error)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void Timeline::record(std::chrono::steady_clock::time_point when, const char *event,
                      qsizetype count)
{
    if (!m_file.isOpen())
        return;
    const auto ns
        = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
    m_file.write(QByteArray::number(qint64(ns)) + ' ' + event + ' ' + QByteArray::number(count)
                 + '\n');
    m_file.flush();
}
