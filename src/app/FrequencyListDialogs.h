#pragma once

#include <QString>

class QWidget;

// The file dialogs of File > Open and File > Save. Both start at `currentPath` and return the
// chosen path, or an empty text when the user cancels.
QString AskFrequencyListToOpen(QWidget *parent, const QString &currentPath);
QString AskFrequencyListToSave(QWidget *parent, const QString &currentPath);
