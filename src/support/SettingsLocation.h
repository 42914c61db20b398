#pragma once

#include <QString>

// The settings file both programs read: Settings.ini in the folder QuorvelRadioFreq of the
// user's local application-data folder, with native separators.
QString settingsFilePath();
