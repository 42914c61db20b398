#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

#include <chrono>
#include <thread>

qint64 WaitClock::remainingNs(const QDeadlineTimer &deadline)
{
    return deadline.remainingTimeNSecs();
}

void WaitClock::sleep(qint64 ns)
{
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
