#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>

#include <optional>

// The contents of an INI file, line by line, read and changed as the Windows private-profile
// calls do. Sections and keys match without regard to case; the first of duplicate sections or
// keys counts. A line that a change does not touch keeps its bytes, whatever they are (comments,
// lines without "=", NUL bytes, invalid characters, its own line end).
//
// The encoding is the file's own: UTF-8 or UTF-16 (LE or BE) when it starts with that byte order
// mark, otherwise 8-bit (the ANSI code page on Windows, Latin-1 elsewhere).
class IniText
{
public:
    explicit IniText(const QByteArray &bytes = QByteArray());

    // The value of the first `key` in the first section named `section`, without the blanks
    // around it; nothing when the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Replaces the value of the key's line, or adds the key after the last entry of its section,
    // or adds the section at the end. Values are written raw: no quotes, no escapes.
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray bytes() const;

private:
    struct Line
    {
        QString text; // without its line end
        QString end; // empty on a last line without one
        QByteArray bytes; // as in the file, line end included
    };

    qsizetype findSection(const QString &section) const;
    // The line of `key` in the section whose header is at `header`, or -1. `lastEntry` gets the
    // section's last line that is neither blank nor a comment, or the header.
    qsizetype findKey(qsizetype header, const QString &key, qsizetype *lastEntry = nullptr) const;
    QString newline() const;
    QByteArray encode(const QString &text) const;
    void insertLine(qsizetype index, const QString &text);
    void makeEncodable(const QString &text);

    QStringConverter::Encoding m_encoding;
    QByteArray m_byteOrderMark;
    QList<Line> m_lines;
    QByteArray m_tail; // half a UTF-16 code unit at the very end
};
