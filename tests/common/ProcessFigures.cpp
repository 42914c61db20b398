#include "ProcessFigures.h"

#include <QFile>

#include <ctime>

namespace {
qint64 statusFigure(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
} // namespace

qint64 residentMemoryBytes()
{
    return statusFigure("VmRSS");
}

qint64 peakResidentMemoryBytes()
{
    return statusFigure("VmHWM");
}

void resetPeakResidentMemory()
{
    // Linux resets the high-water mark when "5" is written here.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}
