#include "Meters.h"

#include <QFile>

#include <ctime>
#include <unistd.h>

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

double millisecondsSince(qint64 startNs)
{
    return (steadyNs() - startNs) / 1e6;
}

QList<TimelineEvent> readTimeline(const QString &path, qint64 offset)
{
    QList<TimelineEvent> events;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return events;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() == 3)
            events.append({fields.at(0).toLongLong(), fields.at(1) == "out", fields.at(2).toInt()});
    }
    return events;
}

QList<double> gapsBeyondPause(const QList<TimelineEvent> &events, double pauseMs)
{
    QList<double> gaps;
    qint64 replyNs = -1;
    bool frameStarts = true;
    for (const TimelineEvent &event : events) {
        if (event.out)
            replyNs = event.ns;
        else if (frameStarts && replyNs >= 0)
            gaps << (event.ns - replyNs) / 1e6 - pauseMs;
        frameStarts = event.out;
    }
    return gaps;
}

double processCpuSeconds()
{
    timespec used {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + used.tv_nsec / 1e9;
}

qint64 residentBytes()
{
    // statm: total size, then resident pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

TimerLateness::TimerLateness(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(IntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = steadyNs();
        m_worstMs = qMax(m_worstMs, (now - m_lastNs) / 1e6 - IntervalMs);
        m_lastNs = now;
    });
}

void TimerLateness::start()
{
    m_worstMs = 0;
    m_lastNs = steadyNs();
    m_timer.start();
}

double TimerLateness::stop()
{
    m_timer.stop();
    // A wait that is still running when the command ends counts too.
    return qMax(m_worstMs, millisecondsSince(m_lastNs) - IntervalMs);
}
