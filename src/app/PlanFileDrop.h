#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;

// Takes files dropped anywhere on `window` (the table, the cell editor and the log pane would
// otherwise take a file's name as text) and hands their addresses to `open`.
class PlanFileDrop : public QObject
{
public:
    PlanFileDrop(QWidget *window, std::function<void(const QList<QUrl> &)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(const QList<QUrl> &)> m_open;
};
