#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

using Clock = std::chrono::steady_clock;

// Nanoseconds on the steady clock, the clock the simulator's timeline uses too.
qint64 steadyNs();
double millisecondsSince(qint64 startNs);
// A line of the simulator's --timeline: bytes came in, or a reply has gone out.
struct TimelineEvent
{
    qint64 ns;
    bool out;
    int bytes;
};

// The simulator's timeline from byte `offset` on.
QList<TimelineEvent> readTimeline(const QString &path, qint64 offset = 0);
// The time between each reply's last byte and the first bytes of the next command, in ms,
// less `pauseMs`: what a transfer adds between two channels beyond its pause.
QList<double> gapsBeyondPause(const QList<TimelineEvent> &events, double pauseMs);

// Processor time of the whole process (all threads), in seconds.
double processCpuSeconds();
// Resident memory of the whole process, in bytes.
qint64 residentBytes();

// A 10 ms repeating timer on the GUI thread that notes how late each of its events came,
// measured from the one before: the longest time the event loop was kept from it.
class TimerLateness : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 10;

    explicit TimerLateness(QObject *parent = nullptr);
    void start();
    // Stops the timer and returns the worst lateness in milliseconds since start().
    double stop();

private:
    QTimer m_timer;
    qint64 m_lastNs = 0;
    double m_worstMs = 0;
};
