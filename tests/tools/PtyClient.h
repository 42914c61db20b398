#pragma once

#include <QByteArray>
#include <QString>

#include <climits>

// The client side of the simulator's pseudo-terminal, opened with plain POSIX calls in raw mode
// the way a serial program would.
class PtyClient
{
public:
    PtyClient() = default;
    ~PtyClient() { close(); }
    PtyClient(const PtyClient &) = delete;
    PtyClient &operator=(const PtyClient &) = delete;

    bool open(const QString &devicePath);
    void close();
    bool send(const QByteArray &bytes);
    // Reads until `count` bytes have arrived, giving up after `patienceMs`.
    QByteArray readUpTo(int count, int patienceMs);
    // Everything that arrives within `ms`.
    QByteArray readFor(int ms) { return readUpTo(INT_MAX, ms); }

private:
    int m_fd = -1;
};
