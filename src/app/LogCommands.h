#pragma once

#include "app/CommandContext.h"

class LogPaneWriter;
class QPlainTextEdit;

// File > Save Log and Edit > Clear Log.
class LogCommands
{
public:
    LogCommands(CommandContext context, QPlainTextEdit *pane, LogPaneWriter *writer);

    void saveLog();
    void clearLog();

private:
    CommandContext m_context;
    QPlainTextEdit *m_pane;
    LogPaneWriter *m_writer;
    QString m_logFileName; // where Save Log saved last in this run
};
