#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <iterator>

// A broken property ends the run; libFuzzer keeps the input that did it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The locales whose separators differ the most: none, a decimal comma with a point for
// thousands, a decimal comma with a narrow no-break space, and separators beyond Latin-1.
inline QLocale fuzzLocale(std::uint8_t choice)
{
    switch (choice % 4) {
    case 0:
        return QLocale::c();
    case 1:
        return QLocale(QLocale::German, QLocale::Germany);
    case 2:
        return QLocale(QLocale::French, QLocale::France);
    default:
        return QLocale(QLocale::Arabic, QLocale::Egypt);
    }
}

// A character for one input byte: ASCII as it is, the rest from the characters that numbers
// and lines are made of in the locales above, so short inputs reach them.
inline QChar fuzzChar(std::uint8_t byte)
{
    // Lone surrogate halves too, which no valid text holds.
    static const char16_t special[] = {
        0x00A0, 0x202F, 0x066B, 0x066C, 0x0660, 0x0669, 0x061C, 0x200F,
        0x00E9, 0x00B7, 0x2026, 0xFEFF, 0xD800, 0xDC00, 0xFFFD, 0x0000,
    };
    if (byte < 0x80)
        return QChar(char16_t(byte));
    return QChar(special[byte % std::size(special)]);
}

inline QString fuzzText(const std::string &bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes)
        text += fuzzChar(std::uint8_t(byte));
    return text;
}
