#include "uKnownFolders.h"

#include "support/uUtility.h"

#include <QDir>
#include <QStandardPaths>

QString GetSpecialFolder(int csidl)
{
    QStandardPaths::StandardLocation location;
    switch (csidl) {
    case CsidlPersonal:
        location = QStandardPaths::DocumentsLocation;
        break;
    case CsidlLocalAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    default:
        return QString();
    }
    return AddTrailingBackslash(
        QDir::toNativeSeparators(QStandardPaths::writableLocation(location)));
}

QString GetAppDataFolder()
{
    return GetSpecialFolder(CsidlLocalAppData);
}

QString GetMyDocumentsFolder()
{
    return GetSpecialFolder(CsidlPersonal);
}
