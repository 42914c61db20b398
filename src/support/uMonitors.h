#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// Shrinks and moves `window` (outer rectangle) into `area`, never below `minimumSize`: the
// height and width are cut to the area's first, then the bottom and top edges are fitted, then
// the right and left edges. A minimum larger than the area keeps the top-left corner inside.
QRect keepRectOnScreen(QRect window, const QRect &area, const QSize &minimumSize);

// The area a window is kept in (keepRectOnScreen) when the screens' available areas are
// `screenAreas`, the primary screen's first, and `virtualArea` bounds them all. One screen: its
// area. Several: the whole virtual desktop, as long as the window's title bar, kept in it, then
// lies on some screen's area, so that it can be grabbed; otherwise the primary screen's area.
// Screens at different scaling leave gaps in the virtual desktop, where a window can be lost.
QRect windowArea(const QRect &window, int titleBarHeight, const QSize &minimumSize,
                 const QList<QRect> &screenAreas, const QRect &virtualArea);

// Restores a minimized window and keeps its frame inside the primary screen's work area (one
// screen) or the whole virtual desktop (several screens; see windowArea).
void KeepFormOnScreen(QWidget &form);
