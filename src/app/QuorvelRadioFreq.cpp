#include "app/ProgramArguments.h"
#include "app/uChProg.h"

#include <QApplication>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Past the file size limit a write must fail with its reason, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef Q_OS_WIN
    // The installer and the uninstaller look for this name to have the program closed before
    // they replace or remove its files; Windows drops it when the program ends.
    CreateMutexW(nullptr, FALSE, L"" QUORVEL_APP_ID);
#endif
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("QuorvelRadioFreq"));
    application.setOrganizationName(QStringLiteral("Quorvel"));
    // Lets the desktop match the window to the launcher entry and its icon (Wayland needs it).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));

    TQuorvelRadioFreqForm QuorvelRadioFreqForm;
    QuorvelRadioFreqForm.show();
    // Once the window is up, after the start-up warning, as if the user had opened it.
    if (const QString plan = planFileArgument(QApplication::arguments()); !plan.isEmpty())
        QTimer::singleShot(0, &QuorvelRadioFreqForm, [&QuorvelRadioFreqForm, plan] {
            QuorvelRadioFreqForm.openPlanFile(plan);
        });
    return application.exec();
}
