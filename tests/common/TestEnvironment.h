#pragma once

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a fresh temporary folder for as long as it lives, so a
// test never reads or writes the real user's settings or documents.
class TemporaryHome
{
public:
    TemporaryHome();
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
