#include "FrequencyListFile.h"

#include "support/Errors.h"
#include "support/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString failure(const char *what, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 frequency list file \"%2\": %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(path), reason);
}

QByteArray listBytes(const ChannelTexts &texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeFrequencyList(buffer, texts);
    return buffer.data();
}
} // namespace

void loadFrequencyListFile(const QString &path, ChannelTexts &texts)
{
    // Opening a FIFO or a device would wait for a writer and freeze the window.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw InputOutputError(QDir::toNativeSeparators(path)
                               + QStringLiteral(" is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputOutputError(failure("Cannot open", path, file.errorString()));
    try {
        readFrequencyList(file, texts);
    } catch (const InputOutputError &error) {
        throw InputOutputError(failure("Cannot read", path, error.message()));
    }
}

void saveFrequencyListFile(const QString &path, const ChannelTexts &texts)
{
    // The rename of a save file would replace a read-only file (for root, even writing into it
    // succeeds): a file its owner may not write stays as it is.
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.permission(QFileDevice::WriteOwner))
        throw InputOutputError(
            failure("Cannot create", path, QStringLiteral("the file is read-only")));
    const QByteArray bytes = listBytes(texts);
    if (existing.isFile() && existing.isWritable()
        && !QFileInfo(existing.absolutePath()).isWritable()) {
        if (const auto failed = rewriteInPlace(path, bytes)) {
            static const char *const step[] = {"Cannot create", "Cannot read", "Cannot write"};
            throw InputOutputError(failure(step[failed->step], path, failed->reason));
        }
        return;
    }
    // QSaveFile writes a temporary file beside the target and renames it over the old file only
    // on commit, so a failed save leaves the previous list untouched.
    QString reason;
    const bool saved = retryFileReplace([&] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw InputOutputError(failure("Cannot create", path, file.errorString()));
        if (!writeAll(file, bytes))
            throw InputOutputError(failure("Cannot write", path, file.errorString()));
        if (file.commit())
            return true;
        reason = file.errorString();
        return false;
    });
    if (!saved)
        throw InputOutputError(failure("Cannot write", path, reason));
}
