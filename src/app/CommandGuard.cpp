/*
 * Runs a command and turns a QuorvelError or std::exception that escapes it into a modal error
 * box.
 */
#include "CommandGuard.h"

#include "support/Errors.h"

#include <QMessageBox>

QString applicationTitle()
{
    return QStringLiteral("Quorv Radio Programmer");
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // messages quote paths and file contents
    box.exec();
}

void runCommand(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
    } catch (const QuorvelError &error) {
        showErrorBox(parent, error.message());
    } catch (const std::exception &error) {
        // what() gives plain bytes, read here in the local 8-bit encoding; message() above needs
        // no conversion.
        showErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
}
