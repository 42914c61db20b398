#include "app/uChProg.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Past the file size limit a write must fail with its reason, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("QuorvelRadioFreq"));
    application.setOrganizationName(QStringLiteral("Quorvel"));

    TQuorvelRadioFreqForm QuorvelRadioFreqForm;
    QuorvelRadioFreqForm.show();
    return application.exec();
}
