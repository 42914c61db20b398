#pragma once

#include <QString>
#include <QStringList>

// Cells as plain text on the clipboard, one cell a line, as spreadsheets copy a column and
// paste it back. No window is needed to read or write it.

// What a pasted text offers the table: from each line the first field that is a valid
// frequency by the table's rule, as written there; lines without one are counted, not kept.
struct PastedFrequencies
{
    QStringList frequencies;
    int linesWithout = 0;
};

// Fields are split at tabs and semicolons, and at commas too where the locale's decimal
// separator is not a comma; a field may be in double quotes, as CSV writes them.
PastedFrequencies readPastedText(const QString &text);

// Whether the text holds a line break: such a text pastes into the cells, while a single line
// without one pastes into the cell editor as typed text.
bool holdsLineBreak(const QString &text);

// The texts of copied cells: several end each in a line break, as a spreadsheet column does;
// a single one stays a plain line, so that it pastes into a cell editor as it is.
QString copiedCellsText(const QStringList &cellTexts);

// The status line after a paste of `offered` frequency lines, of which `pasted` fitted into
// the table below the current cell.
QString pasteStatusText(int pasted, int offered, int linesWithout);
