#pragma once

#include <QtGlobal>

// Figures of the running process for tests that watch its resources. Memory figures come from
// /proc on Linux and are -1 elsewhere.
qint64 residentMemoryBytes();
// The most memory resident at once since the process started or resetPeakResidentMemory().
qint64 peakResidentMemoryBytes();
void resetPeakResidentMemory();
// Processor time used so far, user and system together.
double processorSeconds();
