#include "TestEnvironment.h"

#include "support/uKnownFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TemporaryHome::TemporaryHome(Folders folders)
    : m_oldHome(qgetenv("HOME"))
    , m_oldData(qgetenv("XDG_DATA_HOME"))
    , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    if (folders == Folders::Redirected)
        setKnownFoldersForTesting(m_dir.path() + QStringLiteral("/.local/share"),
                                  m_dir.path() + QStringLiteral("/Documents"));
}

TemporaryHome::~TemporaryHome()
{
    setKnownFoldersForTesting(QString(), QString());
    qputenv("HOME", m_oldHome);
    qputenv("XDG_DATA_HOME", m_oldData);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

QString TemporaryHome::settingsFile() const
{
    return QDir::toNativeSeparators(
        m_dir.path() + QStringLiteral("/.local/share/QuorvelRadioFreq/Settings.ini"));
}

bool TemporaryHome::writeSettings(const QByteArray &content) const
{
    QFile file(settingsFile());
    return QDir().mkpath(QFileInfo(file).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(content) == content.size();
}

bool runningUnderWine()
{
#ifdef Q_OS_WIN
    // Wine's ntdll has this entry point; Windows' has not.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
