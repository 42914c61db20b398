#include "uMonitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// Right and bottom edges here are exclusive, unlike QRect::right() and QRect::bottom().
int rightOf(const QRect &rect)
{
    return rect.x() + rect.width();
}

int bottomOf(const QRect &rect)
{
    return rect.y() + rect.height();
}

QRect screenArea()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QRect();
    return QGuiApplication::screens().size() == 1 ? primary->availableGeometry()
                                                  : primary->virtualGeometry();
}
} // namespace

QRect keepRectOnScreen(QRect window, const QRect &area, const QSize &minimumSize)
{
    if (area.height() < window.height())
        window.setHeight(qMax(area.height(), minimumSize.height()));
    if (area.width() < window.width())
        window.setWidth(qMax(area.width(), minimumSize.width()));
    if (bottomOf(area) < bottomOf(window))
        window.moveTop(bottomOf(area) - window.height());
    if (window.y() < area.y())
        window.moveTop(area.y());
    if (rightOf(area) < rightOf(window))
        window.moveLeft(rightOf(area) - window.width());
    if (window.x() < area.x())
        window.moveLeft(area.x());
    return window;
}

void KeepFormOnScreen(QWidget &form)
{
    if (form.isMinimized())
        form.setWindowState(form.windowState()
                            & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));

    const QRect area = screenArea();
    if (area.isEmpty())
        return;

    QRect outer = form.frameGeometry();
    const QSize frame = outer.size() - form.size();
    const QRect sized = keepRectOnScreen(outer, area, form.minimumSize() + frame);
    if (sized.size() != outer.size()) {
        form.resize(sized.size() - frame);
        // The widget may hold on to a larger size than asked for; that size is final.
        outer.setSize(form.size() + frame);
    }
    const QRect placed = keepRectOnScreen(outer, area, outer.size());
    if (placed.topLeft() != outer.topLeft())
        form.move(placed.topLeft());
}
