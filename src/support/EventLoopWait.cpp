#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef Q_OS_WIN
#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {
// Sleep() counts in ticks of the system timer, 15.6 ms unless some program has asked for finer
// ones, so the last stretch of a pause between channels could end a whole tick late. A
// high-resolution waitable timer (Windows 10 1803 and later) ends within a fraction of a
// millisecond. False when the system has none; the caller then sleeps as before.
bool sleepOnHighResolutionTimer(qint64 ns)
{
    const HANDLE timer = CreateWaitableTimerExW(
        nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer)
        return false;
    LARGE_INTEGER due;
    due.QuadPart = -std::max<qint64>(1, ns / 100); // relative, in units of 100 ns
    const bool slept = SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)
        && WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0;
    CloseHandle(timer);
    return slept;
}
} // namespace
#endif

qint64 WaitClock::remainingNs(const QDeadlineTimer &deadline)
{
    return deadline.remainingTimeNSecs();
}

void WaitClock::sleep(qint64 ns)
{
#ifdef Q_OS_WIN
    if (sleepOnHighResolutionTimer(ns))
        return;
#endif
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

EventLoopWait::EventLoopWait()
    : m_clock(std::make_shared<WaitClock>())
{
}

bool EventLoopWait::until(const QDeadlineTimer &deadline)
{
    // A timer counts whole milliseconds and wakes a little late, so it is set to end short of
    // the deadline and the last stretch, under two milliseconds, is slept. The deadline is looked
    // at again after the sleep: MinGW's sleep counts whole milliseconds and may return early.
    constexpr qint64 TimerMarginNs = 1'000'000;
    constexpr qint64 SleptNs = 2'000'000;
    m_stopped = false;
    QCoreApplication::processEvents();
    for (qint64 left = m_clock->remainingNs(deadline); left > 0 && !m_stopped;
         left = m_clock->remainingNs(deadline)) {
        if (left <= SleptNs) {
            m_clock->sleep(left);
            // A stop that came while this thread slept ends the wait here, not after it.
            QCoreApplication::processEvents();
            continue;
        }
        QEventLoop loop;
        const QScopedValueRollback<QEventLoop *> running(m_loop, &loop);
        QTimer::singleShot(int((left - TimerMarginNs) / 1'000'000), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    return !m_stopped;
}

void EventLoopWait::stop()
{
    m_stopped = true;
    if (m_loop)
        m_loop->quit();
}
