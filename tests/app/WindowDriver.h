#pragma once

#include <QString>

#include <functional>

class QWidget;
class TQuorvelRadioFreqForm;

// Runs `handle` on the next modal window (message box, file dialog) as soon as it is up; the
// handler must close it. Returns at once; the handler runs from the event loop.
void handleNextModal(std::function<void(QWidget *modal)> handle);

// Shows the window as the program does, dismisses the start-up warning and returns its text.
QString showAndDismissWarning(TQuorvelRadioFreqForm &form);

// The text of the message box that `action` raises (the box is closed with OK).
QString messageBoxTextOf(const std::function<void()> &action);

QString statusText(const TQuorvelRadioFreqForm &form);
