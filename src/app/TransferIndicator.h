#pragma once

#include <QWidget>

class QAction;
class QProgressBar;
class QPushButton;

// Shown in the status bar while a transfer runs: how far it has got, and a button that stops it.
class TransferIndicator : public QWidget
{
    Q_OBJECT

public:
    // The Stop button runs `stop`.
    explicit TransferIndicator(QAction *stop, QWidget *parent = nullptr);

    // Shows a busy indicator until setProgress gives a measure.
    void start();
    // Channel `channel` of `count`; a count of 0 shows the busy indicator.
    void setProgress(int channel, int count);
    void finish();

private:
    QProgressBar *m_bar = nullptr;
    QPushButton *m_stop = nullptr;
};
