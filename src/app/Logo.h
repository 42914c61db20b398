#pragma once

#include <QPixmap>

// The maker's logo for the bottom bar, drawn at run time so the program ships no artwork.
QPixmap quorvelLogo();
