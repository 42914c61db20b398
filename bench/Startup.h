#pragma once

#include <QString>

class BenchReport;

// Runs as the program does (application, main window, start-up warning accepted at once) and
// ends when the main window first paints.
int showMainWindowOnce(int argc, char *argv[]);

// Starts the program (this executable with --show-main-window), the bare window program and the
// bare window program with the start-up warning `runs` times each, in turn, on the X display,
// and reports the ratio of the program's median to the bare window's; the third is a note.
void measureStartup(const QString &bareWindowProgram, int runs, BenchReport &report);
