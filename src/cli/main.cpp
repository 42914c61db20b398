// quorvel-radio: the receiver transfers from the command line, without a window.
#include "cli/CommandLineRun.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel-radio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    return runCommandLine(QCoreApplication::arguments());
}
