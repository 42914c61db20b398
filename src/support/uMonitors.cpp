/*
 * Fits a window onto the available screens by shrinking and moving its outer rectangle, frame
 * included. KeepFormOnScreen picks an area through windowArea, then applies keepRectOnScreen
 * twice: once for the size, and again for the position once the widget has settled its real size.
 */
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

// How much of a title bar must lie on a screen for the window to be grabbed and moved.
constexpr int TitleBarGrip = 100;

bool titleBarOnAScreen(const QRect &window, int titleBarHeight, const QList<QRect> &screenAreas)
{
    const QRect titleBar(window.x(), window.y(), window.width(), qMax(titleBarHeight, 1));
    const int grip = qMin(TitleBarGrip, titleBar.width());
    for (const QRect &area : screenAreas) {
        const QRect shown = titleBar.intersected(area);
        // The bar must show its full height and 100 pixels of width, or its whole width when
        // narrower: a 60-pixel window needs all 60.
        if (shown.height() == titleBar.height() && shown.width() >= grip)
            return true;
    }
    return false;
}

QRect screenArea(const QWidget &form, const QRect &outer)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QRect();
    QList<QRect> areas {primary->availableGeometry()};
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen != primary)
            areas.append(screen->availableGeometry());
    }
    const int titleBarHeight = form.geometry().y() - outer.y();
    // The form's minimum size excludes the frame, so the frame's size is added to compare with
    // outer rectangles.
    return windowArea(outer, titleBarHeight, form.minimumSize() + (outer.size() - form.size()),
                      areas, primary->virtualGeometry());
}
} // namespace

QRect keepRectOnScreen(QRect window, const QRect &area, const QSize &minimumSize)
{
    if (area.height() < window.height())
        window.setHeight(qMax(area.height(), minimumSize.height()));
    if (area.width() < window.width())
        window.setWidth(qMax(area.width(), minimumSize.width()));
    // Bottom before top, and right before left, so that the top left corner wins when the window
    // cannot fit. With an area 1000 high from 0 and a minimum of 1100, the top goes to -100 and
    // then back to 0.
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

QRect windowArea(const QRect &window, int titleBarHeight, const QSize &minimumSize,
                 const QList<QRect> &screenAreas, const QRect &virtualArea)
{
    if (screenAreas.size() <= 1)
        return screenAreas.value(0);
    const QRect kept = keepRectOnScreen(window, virtualArea, minimumSize);
    // The virtual area can have gaps no screen covers. With screens of 1920x1080 and, to its
    // right, 1280x720, a small window at (2000, 800) is inside it but its title bar is on neither,
    // so the first screen is used.
    return titleBarOnAScreen(kept, titleBarHeight, screenAreas) ? virtualArea : screenAreas.first();
}

void KeepFormOnScreen(QWidget &form)
{
    if (form.isMinimized())
        form.setWindowState(form.windowState()
                            & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));

    QRect outer = form.frameGeometry();
    const QRect area = screenArea(form, outer);
    if (area.isEmpty())
        return;

    const QSize frame = outer.size() - form.size();
    const QRect sized = keepRectOnScreen(outer, area, form.minimumSize() + frame);
    if (sized.size() != outer.size()) {
        form.resize(sized.size() - frame);
        // The widget may hold on to a larger size than asked for; that size is final.
        outer.setSize(form.size() + frame);
    }
    // Passing the window's own size as the minimum rules out further shrinking, so this pass only
    // moves it.
    const QRect placed = keepRectOnScreen(outer, area, outer.size());
    if (placed.topLeft() != outer.topLeft())
        form.move(placed.topLeft());
}
