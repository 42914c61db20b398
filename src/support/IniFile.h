#pragma once

#include <QString>

// An INI settings file with the behaviour of the Windows private-profile calls: every read and
// write is one complete operation on the file, nothing is held in memory between calls,
// sections and keys match without regard to case, unknown sections and keys survive writes,
// and values are stored raw (no quotes, no escapes). Writes replace the file atomically.
class TIniFile
{
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return m_fileName; }

    // A missing file, section or key, or a value that is not an integer, gives `defaultValue`.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // A key present with an empty value reads as the empty text, not as the default.
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;

    // Throw SettingsWriteError "Unable to write to <path>" when the file cannot be written.
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteString(const QString &section, const QString &key, const QString &value);

private:
    QString m_fileName;
};
