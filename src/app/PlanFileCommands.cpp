#include "app/PlanFileCommands.h"

#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/FileDialogs.h"
#include "app/PlanFileDrop.h"
#include "app/PlanHistory.h"
#include "app/PlanPath.h"
#include "channels/FrequencyListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

PlanFileCommands::PlanFileCommands(CommandContext context, QString &listFile,
                                   QMenu *recentPlansMenu)
    : m_context(std::move(context))
    , m_listFile(listFile)
    , m_recentPlansMenu(recentPlansMenu)
{
    m_context.window->setAcceptDrops(true);
    new PlanFileDrop(m_context.window, [this](const QList<QUrl> &urls) { dropPlanFiles(urls); });
    // Filled when it opens, so start-up builds no items.
    connect(m_recentPlansMenu, &QMenu::aboutToShow, this, &PlanFileCommands::fillRecentPlansMenu);
}

void PlanFileCommands::open()
{
    runCommand(m_context.window, [this] {
        const QString path = askFrequencyListToOpen(m_context.window, m_listFile);
        if (!path.isEmpty())
            openFrequencyList(path);
    });
}

void PlanFileCommands::save()
{
    runCommand(m_context.window, [this] {
        const QString path = askFrequencyListToSave(m_context.window, m_listFile);
        if (path.isEmpty())
            return;
        requireStorablePlanPath(path);
        m_listFile = path;
        m_context.grid->commitEditor();
        saveFrequencyListFile(path, m_context.grid->texts());
        m_planFile = path;
        m_recentPlans.add(path);
        m_context.grid->showEditor();
        m_context.stat(QStringLiteral("Frequency list saved to ") + path);
    });
}

void PlanFileCommands::openFrequencyList(const QString &path)
{
    requireStorablePlanPath(path);
    m_listFile = path;
    m_context.stat(QStringLiteral("Read frequencies from ") + path);
    // Channels read before a bad line keep their new texts, so the table is updated whether or
    // not the whole file could be read.
    m_context.history->record(QStringLiteral("Open"), [this, &path] {
        ChannelTexts texts = m_context.grid->texts();
        try {
            loadFrequencyListFile(path, texts);
        } catch (...) {
            m_context.grid->setTexts(texts);
            throw;
        }
        m_context.grid->setTexts(texts);
    });
    m_context.stat(QStringLiteral("Frequencies read from file ") + path);
    m_planFile = path;
    m_recentPlans.add(path);
}

void PlanFileCommands::openPlanFile(const QString &path)
{
    runCommand(m_context.window, [this, &path] { openFrequencyList(path); });
}

void PlanFileCommands::dropPlanFiles(const QList<QUrl> &urls)
{
    if (urls.size() != 1) {
        m_context.stat(
            QStringLiteral("Drop one plan file at a time: %1 were dropped.").arg(urls.size()));
        return;
    }
    const QUrl &url = urls.constFirst();
    if (!url.isLocalFile()) {
        m_context.stat(QStringLiteral("Only a plan file on this computer can be opened, not ")
                       + url.toDisplayString() + QLatin1Char('.'));
        return;
    }
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(path).isDir()) {
        m_context.stat(path + QStringLiteral(" is a folder: drop a plan file to open it."));
        return;
    }
    openPlanFile(path);
}

void PlanFileCommands::fillRecentPlansMenu()
{
    m_recentPlansMenu->clear();
    const QStringList &paths = m_recentPlans.paths();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        QString caption = path;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = m_recentPlansMenu->addAction(QStringLiteral("&%1 ").arg(i + 1) + caption);
        connect(item, &QAction::triggered, this, [this, path] { openRecentPlan(path); });
    }
    if (paths.isEmpty())
        m_recentPlansMenu->addAction(QStringLiteral("No plans yet"))->setEnabled(false);
}

void PlanFileCommands::openRecentPlan(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_recentPlans.remove(path);
        showErrorBox(m_context.window,
                     path
                         + QStringLiteral(" no longer exists; it is taken off the list "
                                          "of recent plans."));
        return;
    }
    // A plan picked from the list is not yet the current one: one that fails to open leaves
    // the current name, which Open and Save start from, as it was.
    const QString current = m_listFile;
    runCommand(m_context.window, [this, &path, &current] {
        try {
            openFrequencyList(path);
        } catch (...) {
            m_listFile = current;
            throw;
        }
    });
}
