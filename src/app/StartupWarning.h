#pragma once

#include <QMessageBox>

// The warning every start shows before the main window appears. Header-only, so that the
// start-up benchmark's bare window shows the same box without linking the program.
inline void showStartupWarning(QWidget *parent)
{
    QMessageBox warning(QMessageBox::Information, QStringLiteral("Information"),
                        QStringLiteral("WARNING! If the GPS receiver you are programming includes "
                                       "a transmitter, you must only program frequencies that the "
                                       "user has legal authorization to broadcast on."),
                        QMessageBox::Ok, parent);
    warning.setObjectName(QStringLiteral("FccWarning"));
    warning.exec();
}
