#pragma once

#include <QString>

class QWidget;

// The file dialogs of File > Open and File > Save. Both start at `currentPath` and return the
// chosen path, or an empty text when the user cancels.
QString askFrequencyListToOpen(QWidget *parent, const QString &currentPath);
QString askFrequencyListToSave(QWidget *parent, const QString &currentPath);
