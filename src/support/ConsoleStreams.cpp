#include "ConsoleStreams.h"

StreamKind streamKind(bool characterDevice, bool hasConsoleMode)
{
    return characterDevice && hasConsoleMode ? StreamKind::Console : StreamKind::Utf8Bytes;
}

void ShutdownWait::markRunning()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_ended = false;
}

void ShutdownWait::markEnded()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

bool ShutdownWait::waitEnded(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_ended; });
}
