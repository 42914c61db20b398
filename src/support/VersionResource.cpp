/*
 * Looks up version strings by key, with one implementation per platform. Windows queries the
 * resource of the running module, while other systems parse a compiled-in block into a table. Both
 * return one entry per requested key, in the order asked, so callers can match results by
 * position.
 */
#include "VersionResource.h"

#ifdef Q_OS_WIN
#include <vector>
#include <windows.h>
#include <winver.h>

QStringList readVersionResource(const QStringList &keys, qint64 &blockSize)
{
    // Room for the longest extended-length Windows path, 32767 characters and the terminating NUL.
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    DWORD unused = 0;
    blockSize = length > 0 ? GetFileVersionInfoSizeW(path.data(), &unused) : 0;
    QStringList values;
    std::vector<char> block(size_t(blockSize), 0);
    // A failed read leaves the block zero-filled, so every query below fails.
    if (blockSize > 0)
        GetFileVersionInfoW(path.data(), 0, DWORD(blockSize), block.data());
    for (const QString &key : keys) {
        const QString subBlock = QStringLiteral("\\StringFileInfo\\040904E4\\") + key;
        void *text = nullptr;
        UINT size = 0;
        if (blockSize > 0
            && VerQueryValueW(block.data(), reinterpret_cast<LPCWSTR>(subBlock.utf16()), &text,
                              &size)
            && text && size > 0)
            values << QString::fromWCharArray(static_cast<const wchar_t *>(text));
        else
            values << QString();
    }
    return values;
}

#else
#include "VersionBlock.h"

#include <QHash>

// The compiled-in block holds "key\0value\0" pairs.
QStringList readVersionResource(const QStringList &keys, qint64 &blockSize)
{
    blockSize = qint64(sizeof versionBlock);
    QHash<QString, QString> table;
    const char *at = versionBlock;
    const char *const end = versionBlock + sizeof versionBlock;
    // Walks the pairs: "a\0b\0" stores a=b and moves on four bytes. An empty key ends the walk, a
    // last key without a value is dropped, and a repeated key keeps its last value.
    while (at < end && *at) {
        const QString key = QString::fromUtf8(at);
        at += qstrlen(at) + 1;
        if (at >= end)
            break;
        table.insert(key, QString::fromUtf8(at));
        at += qstrlen(at) + 1;
    }
    QStringList values;
    for (const QString &key : keys)
        values << table.value(key);
    return values;
}
#endif
