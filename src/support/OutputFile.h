#pragma once

#include <QByteArray>
#include <QString>

// How the file system compares names: on Windows names that differ only in case are one file.
constexpr Qt::CaseSensitivity FileNameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

// A file the programs write for the user: a frequency list (File > Save, download -o), a log
// (Save Log, --log) or a channel card (Export PDF).
struct OutputTarget
{
    enum Kind {
        Replaced, // a regular file, or a new one: replaced as a whole
        Direct, // a character device, a FIFO or a process's own open file: written as it is
        Refused,
    };
    Kind kind = Refused;
    QString path; // the file written: the path with its symbolic links followed
    QString problem; // why it is refused
};

// What writing `path` would do. A symbolic link is followed and its target written; the link
// stays. A folder, another kind of file, a read-only file, and a new file in a folder that is
// missing or cannot be written are refused.
OutputTarget outputTarget(const QString &path);

// Writes `bytes` to `path` as outputTarget says. A file is written beside its target and renamed
// over it (tried again as retryFileReplace does), or, in a folder that cannot be written, in
// place (rewriteInPlace): a failure leaves the old file byte for byte. Throws InputOutputError
// "Cannot create <what> "<path>": <reason>" when the file is refused or cannot be opened, and
// "Cannot write ..." when the write fails.
void writeOutputFile(const QString &path, const QByteArray &bytes, const QString &what);
