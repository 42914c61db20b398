#pragma once

#include <QDeadlineTimer>

#include <memory>

class QEventLoop;

// The time a wait goes by, and the sleep of its last stretch. A test stands in a clock of its
// own to reach the last moment of a wait without waiting for it.
class WaitClock
{
public:
    virtual ~WaitClock() = default;
    virtual qint64 remainingNs(const QDeadlineTimer &deadline);
    virtual void sleep(qint64 ns);
};

// Runs the event loop until a deadline, sleeping while no event comes: a wait costs no
// processor time. stop(), from an event handled meanwhile, ends the wait at once.
class EventLoopWait
{
public:
    EventLoopWait();

    // Handles the pending events at least once, even for a deadline already passed, so that
    // what was just shown gets painted, and once more after the last stretch is slept, so that
    // an event that came meanwhile is handled before the wait returns. Returns false when stop()
    // ended the wait.
    bool until(const QDeadlineTimer &deadline);
    void stop();

    void setClock(std::shared_ptr<WaitClock> clock) { m_clock = std::move(clock); }

private:
    std::shared_ptr<WaitClock> m_clock;
    QEventLoop *m_loop = nullptr;
    bool m_stopped = false;
};
