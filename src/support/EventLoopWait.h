#pragma once

#include <QDeadlineTimer>

class QEventLoop;

// Runs the event loop until a deadline, sleeping while no event comes: a wait costs no
// processor time. stop(), from an event handled meanwhile, ends the wait at once.
class EventLoopWait
{
public:
    // Handles the pending events at least once, even for a deadline already passed, so that
    // what was just shown gets painted. Returns false when stop() ended the wait.
    bool until(const QDeadlineTimer &deadline);
    void stop();

private:
    QEventLoop *m_loop = nullptr;
    bool m_stopped = false;
};
