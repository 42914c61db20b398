#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

// The locales whose separators matter, for every test that depends on them: a decimal point, a
// decimal comma, and decimal separators that are more than one byte in the C library and lie
// beyond Latin-1 (Pashto, Arabic, Persian).
struct SeparatorLocale
{
    QByteArray name; // as the C library knows it, e.g. "ps_AF"
    QLocale locale;
    // Whether the C library's decimal point differs from '.' there (glibc keeps '.' for Arabic
    // and Persian), so that a test must switch it too.
    bool cDecimalPointDiffers;
};
QList<SeparatorLocale> separatorLocales();

// Switches the C library's locale to `name` in UTF-8 for the guard's lifetime, as Qt would for
// a user of that locale. Where the system lacks it, it is compiled with localedef into a
// temporary folder once per run; failure() says why it could not be had.
class ScopedCLocale
{
public:
    explicit ScopedCLocale(const QByteArray &name);
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale &) = delete;
    ScopedCLocale &operator=(const ScopedCLocale &) = delete;

    bool isActive() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    QByteArray m_previous;
    QByteArray m_previousLocPath;
    bool m_hadLocPath = false;
    QString m_failure;
};
