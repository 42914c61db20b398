#pragma once

#include "WindowBench.h"

#include <QString>

class BenchReport;

// quorvel-radio against simulated receivers that keep the timing of a 9600-baud line: one
// upload against its wire time, and several receivers at once against one.
void measureCommandLine(const BenchCounts &counts, const QString &workFolder, BenchReport &report);
