#pragma once

#include <QByteArray>
#include <QString>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif
#ifdef Q_OS_LINUX
#include <vector>
#endif

// The whole file, or nothing when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Writes the file anew; false when it cannot be written whole.
bool writeFileBytes(const QString &path, const QByteArray &bytes);

#ifdef Q_OS_UNIX
// Makes file writes beyond `bytes` fail, as on a full disk, for as long as it lives. The signal
// that would kill the process is ignored meanwhile, so the write fails with "File too large".
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};
#endif

#ifdef Q_OS_LINUX
// Root may write into any folder: acts as user and group "nobody" for the guard's lifetime, so
// the permissions of a folder count as they do for a user.
class ScopedUnprivilegedUser
{
public:
    static constexpr uid_t Nobody = 65534;
    ScopedUnprivilegedUser();
    ~ScopedUnprivilegedUser();
    ScopedUnprivilegedUser(const ScopedUnprivilegedUser &) = delete;
    ScopedUnprivilegedUser &operator=(const ScopedUnprivilegedUser &) = delete;

private:
    std::vector<gid_t> m_groups;
    bool m_active = false;
};
#endif
