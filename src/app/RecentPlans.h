#pragma once

#include <QString>
#include <QStringList>

class IniText;
class TIniFile;

// The plans last opened or saved, newest first, kept in the settings file's [RECENT] section as
// File1= .. File8=. Read with the rest of the settings at start and written at close, so they
// cost start-up no extra reading of the file.
class RecentPlans
{
public:
    static constexpr int Count = 8;

    void read(const IniText &settings);
    // Writes nothing for a settings file that never held a list and has none to hold, so a
    // user who opens no plan keeps the file as it was.
    void write(TIniFile &settings) const;

    const QStringList &paths() const { return m_paths; }
    // Puts `path` first, once.
    void add(const QString &path);
    void remove(const QString &path);

private:
    QStringList m_paths;
    bool m_stored = false; // the settings file holds a [RECENT] entry
};
