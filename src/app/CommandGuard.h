#pragma once

#include <QString>

#include <functional>

class QWidget;

// Caption of the application's default error box.
QString applicationTitle();

// Runs one user command. An error it does not handle itself ends the command and is shown in
// the application's error box; the program then goes on with the state the command left.
// Exceptions must never cross Qt's event loop, so every command goes through here.
void runCommand(QWidget *parent, const std::function<void()> &command);

// The application's default error box.
void showErrorBox(QWidget *parent, const QString &message);
