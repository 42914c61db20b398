#pragma once

#include <functional>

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
