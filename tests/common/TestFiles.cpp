/*
 * Reads and writes whole files, and bends process-wide state for the length of a test. Both guards
 * save that state when built and restore it when destroyed, so nested ones must end in reverse
 * order. The user guard does nothing unless the process runs as root.
 */
#include "TestFiles.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_LINUX
#include <grp.h>
#include <unistd.h>
#endif

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

#ifdef Q_OS_UNIX
ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}
#endif

#ifdef Q_OS_LINUX
ScopedUnprivilegedUser::ScopedUnprivilegedUser()
{
    if (geteuid() != 0)
        return;
    m_groups.resize(getgroups(0, nullptr));
    getgroups(int(m_groups.size()), m_groups.data());
    // The user id goes last, since without root's rights the group calls would fail. The saved id
    // of 0 is what lets the destructor return to root.
    if (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, 0) != 0
        || setresuid(Nobody, Nobody, 0) != 0)
        qFatal("could not act as user nobody");
    m_active = true;
}

ScopedUnprivilegedUser::~ScopedUnprivilegedUser()
{
    if (m_active
        && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0
            || setgroups(m_groups.size(), m_groups.data()) != 0))
        qFatal("could not return to the root user");
}
#endif
