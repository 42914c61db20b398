#pragma once

#include <QImage>
#include <QList>

class QIODevice;

// Writes the images as one Windows .ico file, largest last: 32-bit bitmaps with an AND mask
// below 256 pixels, as every part of Windows reads them, and PNG at 256, as Windows expects
// there to keep the file small.
bool writeWindowsIcon(QIODevice &device, const QList<QImage> &images);
