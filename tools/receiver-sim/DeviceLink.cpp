#include "DeviceLink.h"

#include <QFile>
#include <QFileInfo>

DeviceLink::~DeviceLink()
{
    if (m_linkPath.isEmpty())
        return;
    const QFileInfo link(m_linkPath);
    if (link.isSymLink() && link.symLinkTarget() == m_target)
        QFile::remove(m_linkPath);
}

bool DeviceLink::create(const QString &linkPath, const QString &target, QString &error)
{
    const QFileInfo existing(linkPath);
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath)) {
            error = QStringLiteral("cannot replace the old link %1").arg(linkPath);
            return false;
        }
    } else if (existing.exists()) {
        error = QStringLiteral("%1 exists and is not a symlink").arg(linkPath);
        return false;
    }
    if (!QFile::link(target, linkPath)) {
        error = QStringLiteral("cannot create the link %1").arg(linkPath);
        return false;
    }
    m_linkPath = linkPath;
    m_target = QFileInfo(linkPath).symLinkTarget();
    return true;
}
