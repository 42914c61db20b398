#include "CommandGuard.h"

#include "support/Errors.h"

#include <QMessageBox>

QString ApplicationTitle()
{
    return QStringLiteral("Quorv Radio Programmer");
}

void ShowErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // messages quote paths and file contents
    box.exec();
}

void RunCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (const QuorvelError &error) {
        ShowErrorBox(parent, error.message());
    } catch (const std::exception &error) {
        ShowErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
}
