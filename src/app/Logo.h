#pragma once

#include <QPixmap>
#include <QSize>

// The maker's logo for the bottom bar, drawn at run time so the program ships no artwork.
class QPainter;

// The logo drawn in its own coordinates (quorvelLogoSize()); scale the painter for other sizes.
QSize quorvelLogoSize();
void paintQuorvelLogo(QPainter &painter);

QPixmap quorvelLogo();
