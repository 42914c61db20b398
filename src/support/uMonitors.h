#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Shrinks and moves `window` (outer rectangle) into `area`, never below `minimumSize`: the
// height and width are cut to the area's first, then the bottom and top edges are fitted, then
// the right and left edges. A minimum larger than the area keeps the top-left corner inside.
QRect keepRectOnScreen(QRect window, const QRect &area, const QSize &minimumSize);

// Restores a minimized window and keeps its frame inside the primary screen's work area (one
// screen) or the whole virtual desktop (several screens).
void KeepFormOnScreen(QWidget &form);
