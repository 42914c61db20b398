/*
 * Saves the log pane to a file the user picks, or empties it together with the texts its writer
 * still holds.
 */
#include "app/LogCommands.h"

#include "app/CommandGuard.h"
#include "app/FileDialogs.h"
#include "app/LogPane.h"
#include "support/uKnownFolders.h"

LogCommands::LogCommands(CommandContext context, QPlainTextEdit *pane, LogPaneWriter *writer)
    : m_context(std::move(context))
    , m_pane(pane)
    , m_writer(writer)
{
}

void LogCommands::saveLog()
{
    runCommand(m_context.window, [this] {
        if (m_logFileName.isEmpty())
            m_logFileName = GetMyDocumentsFolder() + QStringLiteral("QuorvelRadioFreq.log");
        const QString path = askLogFileToSave(m_context.window, m_logFileName);
        if (path.isEmpty())
            return;
        // Remembered before the write, so after a failed save the next dialog still starts at this
        // path.
        m_logFileName = path;
        m_writer->flush();
        saveLogPane(*m_pane, path);
        m_context.stat(QStringLiteral("Log saved to ") + path);
    });
}

void LogCommands::clearLog()
{
    m_writer->clear();
}
