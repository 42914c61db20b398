/*
 * Paints the logo from shapes and text at a fixed size, either with a caller's painter or into a
 * new pixmap.
 */
#include "Logo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Width = 84;
constexpr int Height = 36;
} // namespace

QSize quorvelLogoSize()
{
    return {Width, Height};
}

void paintQuorvelLogo(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor deepBlue(0x1d, 0x4e, 0x89);
    painter.setPen(Qt::NoPen);
    painter.setBrush(deepBlue);
    painter.drawRoundedRect(QRectF(1, 4, Width - 2, Height - 8), 6, 6);

    // A small arc stands for the radio link.
    painter.setPen(QPen(QColor(0xf2, 0xa9, 0x00), 2));
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree: both arcs run from 30 to 150 degrees around the
    // point (12, 18), with radii 7 and 3.
    painter.drawArc(QRectF(5, 11, 14, 14), 30 * 16, 120 * 16);
    painter.drawArc(QRectF(9, 15, 6, 6), 30 * 16, 120 * 16);

    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(20, 4, Width - 22, Height - 8), Qt::AlignCenter,
                     QStringLiteral("Quorvel"));
}

QPixmap quorvelLogo()
{
    QPixmap pixmap(Width, Height);
    // A new pixmap's content is undefined, and the rounded rectangle leaves the corners and edges
    // unpainted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintQuorvelLogo(painter);
    return pixmap;
}
