/*
 * Answers requests for the executable's version strings from a cache that the first request fills.
 * An item's enum value is its index in both the key table and the cached values, so all three must
 * keep one order. Index 0 holds the block size and is not asked for as a key.
 */
#include "verinfo.h"

#include "support/VersionResource.h"

#include <array>

namespace {
constexpr int itemCount = 11;

const std::array<const char *, itemCount> keyNames = {
    "InfoSize",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTradeMarks", "OriginalFilename",
    "ProductName",  "ProductVersion", "Comments",
};

struct VersionCache
{
    std::array<QString, itemCount> values;
    bool loaded = false;
    int reads = 0;
};

VersionCache &cache()
{
    static VersionCache versionCache;
    return versionCache;
}

// A value outside the enum gives -1, which the callers turn into an empty text.
int indexOf(VersionItem item)
{
    const int index = int(item);
    return index >= 0 && index < itemCount ? index : -1;
}
} // namespace

QString versionItemKey(VersionItem item)
{
    const int index = indexOf(item);
    return index < 0 ? QString() : QString::fromLatin1(keyNames[size_t(index)]);
}

void LoadVersionInfo()
{
    VersionCache &versionCache = cache();
    if (versionCache.loaded)
        return;
    ++versionCache.reads;

    QStringList keys;
    for (int index = 1; index < itemCount; ++index)
        keys << QString::fromLatin1(keyNames[size_t(index)]);
    qint64 blockSize = 0;
    const QStringList found = readVersionResource(keys, blockSize);
    if (blockSize > 0) {
        versionCache.values[0] = QString::number(blockSize);
        for (int index = 1; index < itemCount; ++index)
            versionCache.values[size_t(index)] = found.value(index - 1);
    }
    // Set even when no version block was found, so that the read is not repeated on every request.
    versionCache.loaded = true;
}

QString GetVersionInfoValue(VersionItem item)
{
    LoadVersionInfo();
    const int index = indexOf(item);
    return index < 0 ? QString() : cache().values[size_t(index)];
}

int versionInfoReadCount()
{
    return cache().reads;
}
