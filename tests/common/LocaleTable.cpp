#include "LocaleTable.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

QList<SeparatorLocale> separatorLocales()
{
    return {
        {"en_US", QLocale(QLocale::English, QLocale::UnitedStates), false},
        {"de_DE", QLocale(QLocale::German, QLocale::Germany), true},
        {"ps_AF", QLocale(QLocale::Pashto, QLocale::Afghanistan), true},
        {"ar_EG", QLocale(QLocale::Arabic, QLocale::Egypt), false},
        {"fa_IR", QLocale(QLocale::Persian, QLocale::Iran), false},
    };
}

#ifdef Q_OS_LINUX
namespace {
// Locales compiled by this run, shared by every guard.
QTemporaryDir &compiledLocales()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace
#endif

ScopedCLocale::ScopedCLocale(const QByteArray &name)
    : m_previous(std::setlocale(LC_ALL, nullptr))
    , m_previousLocPath(qgetenv("LOCPATH"))
    , m_hadLocPath(qEnvironmentVariableIsSet("LOCPATH"))
{
    const QByteArray full = name + ".UTF-8";
    if (std::setlocale(LC_ALL, full.constData()))
        return;
#ifdef Q_OS_LINUX
    QTemporaryDir &dir = compiledLocales();
    const QString target = dir.filePath(QString::fromLatin1(full));
    if (!dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder for compiled locales");
        return;
    }
    if (!QFileInfo::exists(target)) {
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QString::fromLatin1(name), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), target});
        if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit
            || !QFileInfo::exists(target)) {
            m_failure = QStringLiteral("localedef cannot compile %1: %2")
                            .arg(QString::fromLatin1(full),
                                 localedef.errorString()
                                     + QString::fromLocal8Bit(localedef.readAllStandardError()));
            return;
        }
    }
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    if (std::setlocale(LC_ALL, full.constData()))
        return;
    m_failure = QStringLiteral("the C library does not take %1").arg(QString::fromLatin1(full));
#else
    m_failure = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(full));
#endif
}

ScopedCLocale::~ScopedCLocale()
{
    // Without LOCPATH the system's own locales are found again.
    if (m_hadLocPath)
        qputenv("LOCPATH", m_previousLocPath);
    else
        qunsetenv("LOCPATH");
    std::setlocale(LC_ALL, m_previous.constData());
}
