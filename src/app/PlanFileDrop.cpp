#include "PlanFileDrop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

PlanFileDrop::PlanFileDrop(QWidget *window, std::function<void(const QList<QUrl> &)> open)
    : QObject(window)
    , m_window(window)
    , m_open(std::move(open))
{
    // Seen before any widget of the window, whichever is under the pointer.
    qApp->installEventFilter(this);
}

bool PlanFileDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!widget || widget->window() != m_window || !drop->mimeData()->hasUrls())
        return false;
    drop->acceptProposedAction();
    // Opened once the drop is over: the file's errors come up in a modal box, and the program
    // the file came from should not wait for it.
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, urls = drop->mimeData()->urls()] { m_open(urls); });
    return true;
}
