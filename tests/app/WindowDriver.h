#pragma once

#include <QString>

#include <functional>

class QWidget;
class TQuorvelRadioFreqForm;

// Runs `handle` on the next modal window (message box, file dialog) as soon as it is up; the
// handler must close it. Returns at once; the handler runs from the event loop.
void HandleNextModal(std::function<void(QWidget *modal)> handle);

// Shows the window as the program does, dismisses the start-up warning and returns its text.
QString ShowAndDismissWarning(TQuorvelRadioFreqForm &form);

// The text of the message box that `action` raises (the box is closed with OK).
QString MessageBoxTextOf(const std::function<void()> &action);

QString StatusText(const TQuorvelRadioFreqForm &form);
