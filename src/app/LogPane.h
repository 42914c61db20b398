#pragma once

#include <QString>

class QPlainTextEdit;

// The log pane is cut back to its newest lines whenever it grows past a limit, in one batch,
// so it stays small however long the program runs and redraws once per batch.
constexpr int LogTrimTrigger = 250;
constexpr int LogTrimmedSize = 225;

// Appends `text` (CR LF separated lines) to the pane after trimming it.
void appendToLogPane(QPlainTextEdit &pane, const QString &text);

// Writes the pane's lines to a file as they are shown: UTF-8, each line ended by CR LF; an
// empty pane gives an empty file. Throws InputOutputError with the reason; a failed save leaves
// a file of that name as it was.
void saveLogPane(const QPlainTextEdit &pane, const QString &path);
