/*
 * Converts list text to bytes and back, and tells UTF-8 apart from 8-bit text.
 */
#include "ListFileText.h"

#include <algorithm>

QByteArray encodeListText(const QString &text)
{
#ifdef Q_OS_WIN
    const QByteArray ansi = text.toLocal8Bit();
    // A character the code page lacks comes back changed, which sends the text to UTF-8.
    if (QString::fromLocal8Bit(ansi) == text)
        return ansi;
#else
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return text.toLatin1();
#endif
    return text.toUtf8();
}

QString decodeEightBitText(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes);
#else
    return QString::fromLatin1(bytes);
#endif
}

bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    const bool beyondAscii
        = std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) >= 0x80; });
    // A lone 0xE9 gives false: beyond ASCII, but not valid UTF-8.
    return beyondAscii && bytes.isValidUtf8();
}
