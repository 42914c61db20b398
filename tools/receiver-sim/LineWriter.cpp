#include "LineWriter.h"

#include "Notes.h"

#include <cerrno>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {
constexpr int BitsPerByte = 10; // 8N1: start bit, 8 data bits, stop bit
// A timer cannot wake closer than a millisecond; the last stretch before a byte is slept.
constexpr auto SleepThreshold = std::chrono::milliseconds(2);
constexpr int RetryMs = 1;
} // namespace

LineWriter::LineWriter(int fd, int baudRate, QObject *parent)
    : QObject(parent)
    , m_fd(fd)
    , m_writable(fd, QSocketNotifier::Write)
{
    if (baudRate > 0)
        m_byteTime = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(BitsPerByte) / baudRate));
    m_writable.setEnabled(false);
    connect(&m_writable, &QSocketNotifier::activated, this, [this] {
        writePending(m_pending.size());
        afterWrite();
    });
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_paceTimer, &QTimer::timeout, this, &LineWriter::sendDueBytes);
}

void LineWriter::send(const QByteArray &bytes, Clock::time_point lineFree)
{
    if (bytes.isEmpty())
        return;
    const bool wasIdle = m_pending.isEmpty();
    m_pending.append(bytes);
    if (m_byteTime == Clock::duration::zero()) {
        if (!m_writable.isEnabled())
            writePending(m_pending.size());
        afterWrite();
        return;
    }
    if (wasIdle) {
        m_nextDue = std::max(Clock::now(), lineFree) + m_byteTime;
        sendDueBytes();
    }
}

void LineWriter::sendDueBytes()
{
    // While a transmission runs the bytes are at most a byte time apart, so it goes out in one
    // piece, the way a half-duplex radio does not listen while it talks.
    while (!m_pending.isEmpty()) {
        const auto wait = m_nextDue - Clock::now();
        if (wait > SleepThreshold) {
            m_paceTimer.start(
                int(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) - 1);
            return;
        }
        std::this_thread::sleep_until(m_nextDue);
        if (writePending(1) == 0) {
            if (!m_pending.isEmpty())
                m_paceTimer.start(RetryMs); // the device is full: the client does not read
            break;
        }
        m_nextDue += m_byteTime;
    }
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
    m_sentSinceDrained += written;
    return written;
}

void LineWriter::afterWrite()
{
    if (m_byteTime == Clock::duration::zero())
        m_writable.setEnabled(!m_pending.isEmpty());
    if (m_pending.isEmpty()) {
        m_paceTimer.stop();
        const qsizetype count = m_sentSinceDrained;
        m_sentSinceDrained = 0;
        Q_EMIT drained(count);
    }
}
