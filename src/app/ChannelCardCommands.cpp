#include "app/ChannelCardCommands.h"

#include "app/ChannelCardPrint.h"
#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/FileDialogs.h"
#include "app/PlanFileCommands.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

ChannelCardCommands::ChannelCardCommands(CommandContext context, const PlanFileCommands &planFiles)
    : m_context(std::move(context))
    , m_planFiles(planFiles)
{
}

ChannelCard ChannelCardCommands::channelCard() const
{
    ChannelCard card;
    card.programName = m_context.window->windowTitle();
    const QString &planFile = m_planFiles.planFile();
    card.planName
        = planFile.isEmpty() ? QStringLiteral("Unsaved plan") : QFileInfo(planFile).fileName();
    card.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    card.rows = channelCardRows(m_context.grid->texts());
    return card;
}

void ChannelCardCommands::exportPdf()
{
    runCommand(m_context.window, [this] {
        // Beside the plan, named after it.
        const QString plan
            = m_planFiles.planFile().isEmpty() ? m_planFiles.listFile() : m_planFiles.planFile();
        const QFileInfo planInfo(plan);
        const QString suggested = planInfo.absolutePath() + QDir::separator()
            + (planInfo.completeBaseName().isEmpty() ? QStringLiteral("QuorvelRadioFreq")
                                                     : planInfo.completeBaseName())
            + QStringLiteral(".pdf");
        const QString path = askChannelCardToSave(m_context.window, suggested);
        if (path.isEmpty())
            return;
        writeChannelCardPdf(path, channelCard());
        m_context.stat(QStringLiteral("Channel card saved to ") + path);
    });
}

void ChannelCardCommands::print()
{
    runCommand(m_context.window, [this] {
        const QString printer = printChannelCard(m_context.window, channelCard());
        if (!printer.isEmpty())
            m_context.stat(QStringLiteral("Channel card sent to ") + printer);
    });
}
