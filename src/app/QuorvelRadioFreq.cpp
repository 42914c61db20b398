#include "app/uChProg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("QuorvelRadioFreq"));
    application.setOrganizationName(QStringLiteral("Quorvel"));

    TQuorvelRadioFreqForm QuorvelRadioFreqForm;
    QuorvelRadioFreqForm.show();
    return application.exec();
}
