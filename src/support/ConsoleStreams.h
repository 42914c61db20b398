#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

// How the command line's texts reach a standard stream on Windows: a console shows wide
// characters whatever its code page, so a line goes to it as they are; a file or a pipe gets
// UTF-8 bytes, the same as on Linux and macOS.
enum class StreamKind { Console, Utf8Bytes };

// A stream is a console when it is a character device whose console mode can be read: the NUL
// device and a serial port are character devices without one.
StreamKind streamKind(bool characterDevice, bool hasConsoleMode);

// Lets the thread on which the system announces the end of the session (the console window is
// closed, the user logs off) wait for the main thread to have stopped the transfers and closed
// their ports: the process ends as soon as that thread returns.
class ShutdownWait
{
public:
    void markRunning();
    void markEnded();
    // Whether markEnded() came, now or within `limit`.
    bool waitEnded(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = true;
};
