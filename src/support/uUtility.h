#pragma once

#include "support/Decimal.h"

#include <QString>

#include <cstdint>

// Small text and number helpers shared by every layer. Separators always come from QLocale()
// at the moment of the call, never from a cached copy.

// The first character, or a blank for an empty text.
QChar FirstChar(const QString &text);

// Removes every character of code 32 or below (blanks, tabs, control characters) from both
// ends; QString::trimmed() would also take other white space and keep other controls.
QString trimControls(const QString &text);

// Cuts the next token off the front of `text`, honouring double quotes and apostrophes.
// An empty delimiter set means blank, semicolon, comma, tab.
QString NextToken(QString &text, const QString &delimiters);

// Strict conversion: the whole text (less thousands separators) must be a number.
// Throws ConversionError "'%s' is not a valid floating point value", quoting at most 40
// characters of the text.
Decimal StrToFloatPlain(const QString &text);

// Lenient conversion: the leading run of signs, digits and decimal separator, else `fallback`.
Decimal StrToFloatDef(const QString &text, const Decimal &fallback);

// Fixed-point text with `decimals` (0..18) decimals, locale decimal separator, no grouping.
QString FloatToFixed(const Decimal &value, int decimals);
// The same for seconds and other binary values, taken to 18 significant digits first.
QString FloatToFixed(double value, int decimals);
QString FloatToFixedGrouped(const Decimal &value, int decimals);
QString IntToGrouped(std::int64_t value);
QString GroupDigits(const QString &plainNumber);
QString IntToStrZ(std::int64_t value, int width);
QString PadRight(const QString &text, QChar fill, int width);

// Adds `line` to `text`, separated by CR LF unless `text` is empty.
void AppendLine(QString &text, const QString &line);

// Ends a non-empty folder path in the platform's native separator.
QString AddTrailingBackslash(const QString &folder);

bool FloatBetween(const Decimal &value, const Decimal &bound1, const Decimal &bound2);
bool IntBetween(std::int32_t value, std::int32_t bound1, std::int32_t bound2);

// Local date and time as days since 30 December 1899 (the OLE date form).
double currentTimeStamp();
double SecondsSince(double timeStamp);

// Waits `seconds` while the event loop keeps running; 0 or less returns at once.
void Delay(double seconds);

// Folder checks.
bool VolumeReady(const QString &path);
bool FolderExists(const QString &folder);
bool EnsureFilePath(const QString &filePath);
