/*
 * Opens a terminal device and moves raw bytes over it, with poll doing the waiting because the
 * descriptor is non-blocking. open has to succeed before send or readUpTo, as both work on the
 * descriptor it leaves in m_fd.
 */
#include "PtyClient.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

bool PtyClient::open(const QString &devicePath)
{
    // Releases the descriptor of an earlier open, which would otherwise leak.
    close();
    m_fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return false;
    // Raw mode turns off echo, line buffering and CR LF translation, which would alter binary
    // frames.
    termios mode {};
    if (::tcgetattr(m_fd, &mode) != 0)
        return false;
    ::cfmakeraw(&mode);
    return ::tcsetattr(m_fd, TCSANOW, &mode) == 0;
}

void PtyClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool PtyClient::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n > 0) {
            sent += n;
        } else if (errno == EAGAIN) {
            pollfd watch {m_fd, POLLOUT, 0};
            ::poll(&watch, 1, -1);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

QByteArray PtyClient::readUpTo(int count, int patienceMs)
{
    QByteArray received;
    const QDeadlineTimer deadline(patienceMs);
    while (received.size() < count && !deadline.hasExpired()) {
        pollfd watch {m_fd, POLLIN, 0};
        if (::poll(&watch, 1, int(deadline.remainingTime())) <= 0)
            continue;
        char block[256];
        // Asks for no more than is still missing, so bytes beyond count stay queued for the next
        // call.
        const ssize_t n
            = ::read(m_fd, block, size_t(qMin<qsizetype>(sizeof block, count - received.size())));
        if (n > 0)
            received.append(block, int(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    return received;
}
