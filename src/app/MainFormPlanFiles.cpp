// Plan files that come from outside the Open dialog: the program's argument, a file dropped on
// the window and File > Recent Plans. Each is opened as File > Open opens the chosen file.
#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/PlanFileDrop.h"
#include "app/PlanHistory.h"
#include "app/PlanPath.h"
#include "app/uChProg.h"
#include "channels/FrequencyListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TQuorvelRadioFreqForm::openFrequencyList(const QString &path)
{
    requireStorablePlanPath(path);
    SettingsFN = path;
    Stat(QStringLiteral("Read frequencies from ") + path);
    // Channels read before a bad line keep their new texts, so the table is updated whether or
    // not the whole file could be read.
    m_history->record(QStringLiteral("Open"), [this, &path] {
        ChannelTexts texts = Grid->texts();
        try {
            loadFrequencyListFile(path, texts);
        } catch (...) {
            Grid->setTexts(texts);
            throw;
        }
        Grid->setTexts(texts);
    });
    Stat(QStringLiteral("Frequencies read from file ") + path);
    m_planFile = path;
    m_recentPlans.add(path);
}

void TQuorvelRadioFreqForm::openPlanFile(const QString &path)
{
    runCommand(this, [this, &path] { openFrequencyList(path); });
}

void TQuorvelRadioFreqForm::dropPlanFiles(const QList<QUrl> &urls)
{
    if (urls.size() != 1) {
        Stat(QStringLiteral("Drop one plan file at a time: %1 were dropped.").arg(urls.size()));
        return;
    }
    const QUrl &url = urls.constFirst();
    if (!url.isLocalFile()) {
        Stat(QStringLiteral("Only a plan file on this computer can be opened, not ")
             + url.toDisplayString() + QLatin1Char('.'));
        return;
    }
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (QFileInfo(path).isDir()) {
        Stat(path + QStringLiteral(" is a folder: drop a plan file to open it."));
        return;
    }
    openPlanFile(path);
}

void TQuorvelRadioFreqForm::acceptPlanFileDrops()
{
    setAcceptDrops(true);
    new PlanFileDrop(this, [this](const QList<QUrl> &urls) { dropPlanFiles(urls); });
}

void TQuorvelRadioFreqForm::buildRecentPlansMenu(QMenu *file)
{
    m_recentPlansMenu = file->addMenu(QStringLiteral("&Recent Plans"));
    m_recentPlansMenu->setObjectName(QStringLiteral("RecentPlans1"));
    // Filled when it opens, so start-up builds no items.
    connect(m_recentPlansMenu, &QMenu::aboutToShow, this,
            &TQuorvelRadioFreqForm::fillRecentPlansMenu);
}

void TQuorvelRadioFreqForm::fillRecentPlansMenu()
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

void TQuorvelRadioFreqForm::openRecentPlan(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_recentPlans.remove(path);
        showErrorBox(this,
                     path
                         + QStringLiteral(" no longer exists; it is taken off the list "
                                          "of recent plans."));
        return;
    }
    // A plan picked from the list is not yet the current one: one that fails to open leaves
    // the current name, which Open and Save start from, as it was.
    const QString current = SettingsFN;
    runCommand(this, [this, &path, &current] {
        try {
            openFrequencyList(path);
        } catch (...) {
            SettingsFN = current;
            throw;
        }
    });
}
