#pragma once

#include <QString>

// The executable's version strings, read once per run and then served from a cache.
enum class VersionItem {
    InfoSize = 0, // not a resource key: the size of the version block in bytes
    CompanyName = 1,
    FileDescription = 2,
    FileVersion = 3,
    InternalName = 4,
    LegalCopyright = 5,
    LegalTradeMarks = 6,
    OriginalFilename = 7,
    ProductName = 8,
    ProductVersion = 9,
    Comments = 10,
};

// The key name of an item ("InfoSize", "CompanyName", ...); empty outside 0..10.
QString versionItemKey(VersionItem item);

// Fills the cache from the executable; does nothing once it has been filled.
void LoadVersionInfo();

// The item's value, empty when the executable has none; loads the cache first if needed.
QString GetVersionInfoValue(VersionItem item);

// How often the executable has been read this run: the cache keeps it at one.
int versionInfoReadCount();
