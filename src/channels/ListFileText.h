#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// List files are 8-bit text: the ANSI code page on Windows, Latin-1 elsewhere. The separators
// of some locales (Arabic, Persian) have no byte there; such a file is written in UTF-8, and a
// file that is valid UTF-8 with bytes beyond ASCII is read as UTF-8. Plain ASCII is both.

// The bytes of `text` in 8-bit text where every character has a byte, else in UTF-8.
QByteArray encodeListText(const QString &text);

QString decodeEightBitText(QByteArrayView bytes);

// Valid UTF-8 with at least one byte beyond ASCII.
bool isUtf8BeyondAscii(QByteArrayView bytes);
