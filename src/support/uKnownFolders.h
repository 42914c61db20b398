#pragma once

#include <QString>

// Shell special-folder numbers (CSIDL) the program asks for.
constexpr int CsidlPersonal = 5;
constexpr int CsidlLocalAppData = 28;

// The folder with native separators and a trailing separator; empty when it is unknown.
// Nothing is created on disk.
QString GetSpecialFolder(int csidl);

// Tests point the two folders at temporary ones, on every system (Windows does not take them
// from environment variables), so they never touch the user's own files. Empty texts give the
// user's folders back.
void setKnownFoldersForTesting(const QString &appData, const QString &documents);

// The user's local (not roaming) application-data folder.
QString GetAppDataFolder();

// The user's documents folder.
QString GetMyDocumentsFolder();
