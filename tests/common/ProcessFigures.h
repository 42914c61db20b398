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

// AddressSanitizer holds freed memory back and maps shadow memory, so memory figures under it
// say little: tests print them but assert no bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryFiguresHold = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryFiguresHold = false;
#else
constexpr bool MemoryFiguresHold = true;
#endif
#else
constexpr bool MemoryFiguresHold = true;
#endif
