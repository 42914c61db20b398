#pragma once

#include "WindowBench.h"

#include <QString>

class BenchReport;

// What the serial layer costs each channel, natively and, when the Windows build is there, under
// Wine: tools/line-probe (one source in both builds) against a simulator that answers at once.
// Notes under the table: the open and close of a port, the write of a command and the wake-up for
// its reply, each through TComPort and with the system's calls alone, and the rest's lateness.
void measureSerialLayer(const BenchCounts &counts, const QString &workFolder, BenchReport &report);
