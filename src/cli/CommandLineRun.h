#pragma once

#include <QStringList>

// Runs quorvel-radio with `arguments` (the program's name first) and returns its exit status:
// 0 success, 1 a receiver or port failure or differences found, 2 a usage error or a list file
// that cannot be read.
int runCommandLine(const QStringList &arguments);
