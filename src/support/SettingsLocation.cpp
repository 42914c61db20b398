/*
 * Builds the settings path; GetAppDataFolder already ends in a separator, so none is added.
 */
#include "SettingsLocation.h"

#include "support/uKnownFolders.h"

#include <QDir>

QString settingsFilePath()
{
    return GetAppDataFolder() + QStringLiteral("QuorvelRadioFreq") + QDir::separator()
        + QStringLiteral("Settings.ini");
}
