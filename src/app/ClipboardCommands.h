#pragma once

#include "app/CommandContext.h"

class ChannelEditCommands;
class QLineEdit;
class QPlainTextEdit;

// Cut, Copy, Paste and Select All: cells go to and come from the clipboard as lines of plain
// text, so a column moves between the table and a spreadsheet. In the cell editor and the log
// pane the same keys act on their own text, as everywhere else.
class ClipboardCommands
{
public:
    ClipboardCommands(CommandContext context, QPlainTextEdit *logPane, ChannelEditCommands &edits);

    void cut();
    void copy();
    void paste();
    void selectAll();

private:
    // The cell editor when the copy and cut keys are for its own selected text.
    QLineEdit *editorWithSelectedText() const;
    void copySelectedChannels();

    CommandContext m_context;
    QPlainTextEdit *m_logPane;
    ChannelEditCommands &m_edits;
};
