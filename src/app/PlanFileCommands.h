#pragma once

#include "app/CommandContext.h"
#include "app/RecentPlans.h"

#include <QList>
#include <QObject>

class QMenu;
class QUrl;

// File > Open and File > Save, and the plan files that come from outside the Open dialog: the
// program's argument, a file dropped on the window and File > Recent Plans, each opened as
// File > Open opens the chosen file.
class PlanFileCommands : public QObject
{
public:
    // `listFile` is the window's current frequency list file, which the settings file keeps and
    // the Open and Save dialogs start from.
    PlanFileCommands(CommandContext context, QString &listFile, QMenu *recentPlansMenu);

    void open();
    void save();
    // Opens a plan named from outside the window; an error is shown as a command's error is.
    void openPlanFile(const QString &path);

    const QString &listFile() const { return m_listFile; }
    // The plan file last opened or saved in this run; empty before.
    const QString &planFile() const { return m_planFile; }
    RecentPlans &recentPlans() { return m_recentPlans; }

private:
    void openFrequencyList(const QString &path);
    void dropPlanFiles(const QList<QUrl> &urls);
    void fillRecentPlansMenu();
    void openRecentPlan(const QString &path);

    CommandContext m_context;
    QString &m_listFile;
    QMenu *m_recentPlansMenu;
    QString m_planFile;
    RecentPlans m_recentPlans;
};
