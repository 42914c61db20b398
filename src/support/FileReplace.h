#pragma once

#include <QString>

#include <functional>
#include <optional>

class QByteArray;
class QFileDevice;

// How often a file's replacement is tried. On Windows another program (a virus scanner, a
// backup tool, an editor) may hold the file for a moment and the rename is then refused, so a
// few tries over about a second; elsewhere a rename does not meet that, so once.
#ifdef Q_OS_WIN
constexpr int FileReplaceAttempts = 5;
constexpr int FileReplacePauseMs = 250;
#else
constexpr int FileReplaceAttempts = 1;
constexpr int FileReplacePauseMs = 0;
#endif

// Calls `attempt` until it returns true, at most `attempts` times with `pauseMs` between;
// true when one attempt succeeded. An exception from `attempt` ends the tries at once.
bool retryFileReplace(const std::function<bool()> &attempt, int attempts = FileReplaceAttempts,
                      int pauseMs = FileReplacePauseMs);

// Writes all of `bytes` and flushes them. A write that stops short (disk full, file size limit)
// is repeated for the rest: only the failing call leaves the system's reason behind.
bool writeAll(QFileDevice &file, const QByteArray &bytes);

// Why rewriteInPlace failed, at which step.
struct InPlaceFailure
{
    enum Step { Open, Read, Write } step;
    QString reason;
};

// A shared folder, or a file handed to the user, may let the user write the file but not create
// a temporary file beside it: the file is then written in place. Room for the larger of the old
// and the new contents is taken before the first byte changes, so a full disk or a file size
// limit fails with the old bytes as they were; a later failure puts them back. Nothing when
// written.
std::optional<InPlaceFailure> rewriteInPlace(const QString &path, const QByteArray &bytes);
