#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's standard output and error: texts as a Windows console shows them (UTF-8 when
// redirected there; the system's encoding on Linux and macOS), bytes as they are.

void printOut(const QString &line); // a line on standard output
void printError(const QString &line); // a line on standard error, after "quorvel-radio: "
// Writes `bytes` to standard output unchanged (no CR added on Windows); false when that fails.
bool writeOutBytes(const QByteArray &bytes);

// A line on standard error that is rewritten in place, on a terminal only: which channel each
// transfer is sending. A line of results or errors clears it first.
class ProgressLine
{
public:
    explicit ProgressLine(int portCount);
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    void setPort(int index, const QString &text);
    void clear();

private:
    QStringList m_parts;
    bool m_shown = false;
    int m_width = 0;
};

// Whether standard error is a terminal, where a progress line can be rewritten.
bool errorIsTerminal();
