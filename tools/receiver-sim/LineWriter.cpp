#include "LineWriter.h"

#include "Notes.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
constexpr qint64 BytesPerSecond = 960; // 9600 baud, 8N1: 10 bits a byte
constexpr int PaceTickMs = 10;
} // namespace

LineWriter::LineWriter(int fd, bool paced, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_paced(paced)
    , m_writable(fd, QSocketNotifier::Write)
{
    m_writable.setEnabled(false);
    connect(&m_writable, &QSocketNotifier::activated, this, [this] {
        writePending(m_pending.size());
        afterWrite();
    });
    m_paceTimer.setInterval(PaceTickMs);
    connect(&m_paceTimer, &QTimer::timeout, this, &LineWriter::releaseDueBytes);
}

void LineWriter::send(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const bool wasIdle = m_pending.isEmpty();
    m_pending.append(bytes);
    if (m_paced) {
        if (wasIdle) {
            m_lineClock.start();
            m_bytesSinceClock = 0;
            m_paceTimer.start();
        }
        return;
    }
    if (!m_writable.isEnabled())
        writePending(m_pending.size());
    afterWrite();
}

void LineWriter::releaseDueBytes()
{
    const qint64 due = m_lineClock.elapsed() * BytesPerSecond / 1000 - m_bytesSinceClock;
    if (due > 0)
        m_bytesSinceClock += writePending(qMin<qint64>(due, m_pending.size()));
    afterWrite();
}

qsizetype LineWriter::writePending(qsizetype limit)
{
    qsizetype written = 0;
    while (written < limit) {
        const ssize_t n = ::write(m_fd, m_pending.constData() + written, size_t(limit - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            note(QStringLiteral("write failed, dropping %1 byte(s): %2")
                     .arg(m_pending.size() - written)
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
            m_pending.clear();
            return written;
        }
        break;
    }
    m_pending.remove(0, written);
    return written;
}

void LineWriter::afterWrite()
{
    if (!m_paced)
        m_writable.setEnabled(!m_pending.isEmpty());
    if (m_pending.isEmpty()) {
        m_paceTimer.stop();
        Q_EMIT drained();
    }
}
