#pragma once

#include <QString>

// Shell special-folder numbers (CSIDL) the program asks for.
constexpr int CsidlPersonal = 5;
constexpr int CsidlLocalAppData = 28;

// The folder with native separators and a trailing separator; empty when it is unknown.
// Nothing is created on disk.
QString GetSpecialFolder(int csidl);

// The user's local (not roaming) application-data folder.
QString GetAppDataFolder();

// The user's documents folder.
QString GetMyDocumentsFolder();
