#pragma once

#include <QStringList>

// Reads the running executable's version-information block once: `blockSize` gets its size in
// bytes (0 when there is none), and the result holds, for each key, the value of the
// "040904E4" string table, empty where the key is missing.
QStringList readVersionResource(const QStringList &keys, qint64 &blockSize);
