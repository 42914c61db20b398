/*
 * Maps two folder numbers to the system's standard locations. An override set through
 * setKnownFoldersForTesting is consulted first, and QStandardPaths fills in when it is empty; both
 * then get the same separator handling. Other numbers give an empty text.
 */
#include "uKnownFolders.h"

#include "support/uUtility.h"

#include <QDir>
#include <QStandardPaths>

namespace {
struct TestFolders
{
    QString appData;
    QString documents;
};

TestFolders &testFolders()
{
    static TestFolders folders;
    return folders;
}
} // namespace

QString GetSpecialFolder(int csidl)
{
    QStandardPaths::StandardLocation location;
    QString folder;
    switch (csidl) {
    case CsidlPersonal:
        location = QStandardPaths::DocumentsLocation;
        folder = testFolders().documents;
        break;
    case CsidlLocalAppData:
        location = QStandardPaths::GenericDataLocation;
        folder = testFolders().appData;
        break;
    default:
        return QString();
    }
    // Decided anew on each call and not stored back, so clearing an override takes effect at once.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(location);
    return AddTrailingBackslash(QDir::toNativeSeparators(folder));
}

void setKnownFoldersForTesting(const QString &appData, const QString &documents)
{
    testFolders() = {appData, documents};
}

QString GetAppDataFolder()
{
    return GetSpecialFolder(CsidlLocalAppData);
}

QString GetMyDocumentsFolder()
{
    return GetSpecialFolder(CsidlPersonal);
}
