#pragma once

#include <QString>

class BenchReport;

// Runs as the program does (application, main window, start-up warning accepted at once) and
// ends when the main window first paints.
int showMainWindowOnce(int argc, char *argv[]);

// Starts the program (this executable with --show-main-window) and the bare window program
// `runs` times each, alternately, on the X display, and reports the ratio of the medians.
void measureStartup(const QString &bareWindowProgram, int runs, BenchReport &report);
