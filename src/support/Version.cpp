/*
 * Caches the version text; its prefix keeps it non-empty, so the lookup runs once even without a
 * FileVersion.
 */
#include "Version.h"

#include "support/verinfo.h"

QString GetVersionString()
{
    static QString versionString;
    if (versionString.isEmpty())
        versionString = QStringLiteral("Ver: ") + GetVersionInfoValue(VersionItem::FileVersion);
    return versionString;
}
