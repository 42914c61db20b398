#include "FrequencyListFile.h"

#include "support/Errors.h"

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
} // namespace

void loadFrequencyListFile(const QString &path, ChannelTexts &texts)
{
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
    // QSaveFile writes a temporary file beside the target and renames it over the old file only
    // on commit, so a failed save leaves the previous list untouched.
    // The rename would replace a read-only file (for root, even writing into it succeeds):
    // a file its owner may not write stays as it is.
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.permission(QFileDevice::WriteOwner))
        throw InputOutputError(
            failure("Cannot create", path, QStringLiteral("the file is read-only")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw InputOutputError(failure("Cannot create", path, file.errorString()));
    try {
        writeFrequencyList(file, texts);
    } catch (const InputOutputError &error) {
        file.cancelWriting();
        throw InputOutputError(failure("Cannot write", path, error.message()));
    }
    // commit() overlooks a failure to flush the last buffered bytes and would then put a
    // truncated file in place of the old one: flush first and check it.
    if (!file.flush() || !file.commit())
        throw InputOutputError(failure("Cannot write", path, file.errorString()));
}
