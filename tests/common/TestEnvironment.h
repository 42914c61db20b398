#pragma once

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

// Gives a test a fresh temporary home for as long as it lives, so it never reads or writes the
// real user's settings or documents on any system: the program's application-data and
// documents folders lie in it (.local/share and Documents), and HOME and the XDG folders point
// at it for what else asks Qt on Unix.
class TemporaryHome
{
public:
    // System leaves the program's two folders to the system's own lookup, for the test
    // of that lookup.
    enum class Folders { Redirected, System };

    explicit TemporaryHome(Folders folders = Folders::Redirected);
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // Where the program keeps its settings under this home.
    QString settingsFile() const;
    // Writes `content` as that settings file, creating its folder.
    bool writeSettings(const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome, m_oldData, m_oldConfig;
};

// Makes `locale` the default locale for the lifetime of the guard.
class ScopedLocale
{
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    QLocale m_previous;
};

// A decimal-point and a decimal-comma locale for data-driven tests.
inline QLocale pointLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
inline QLocale commaLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

// Whether this Windows program runs under Wine, which differs from Windows in a few places the
// tests meet.
bool runningUnderWine();
