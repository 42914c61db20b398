#pragma once

#include "WindowBench.h"

#include <QString>

class BenchReport;

// quorvel-radio against simulated receivers that keep the timing of a 9600-baud line: one
// upload against its wire time, and several receivers at once against one.
void measureCommandLine(const BenchCounts &counts, const QString &workFolder, BenchReport &report);

// quorvel-radio.exe of the Windows build under Wine (bench/run names it when it is there), one
// upload to a simulated receiver with the line's timing, from its first frame to the last reply:
// what the Windows serial path adds, without Wine's start.
void measureWindowsCommandLine(const BenchCounts &counts, const QString &workFolder,
                               BenchReport &report);

// The COM port of the Wine prefix that the benchmark points at a simulator's device.
inline const QString WinePort = QStringLiteral("COM40");
bool pointWinePort(const QString &device);
void releaseWinePort();
