#pragma once

#include <QFile>

#include <chrono>

// Appends one line per event on the line, "<steady clock ns> in|out <bytes>", flushed at once:
// "in" when bytes arrive from the client, "out" when a transmission has fully gone out. A
// benchmark reads from it how long the client took between a reply and its next command.
class Timeline
{
public:
    bool open(const QString &path, QString &error);
    void record(std::chrono::steady_clock::time_point when, const char *event, qsizetype count);

private:
    QFile m_file;
};
