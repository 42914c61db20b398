/*
 * Applies the list reader and writer to named files, and puts the path into the message when
 * opening or reading fails.
 */
#include "FrequencyListFile.h"

#include "support/Errors.h"
#include "support/OutputFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString failure(const char *what, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 frequency list file \"%2\": %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(path), reason);
}

QByteArray listBytes(const ChannelTexts &texts)
{
    // The whole list is built in memory first, so writeOutputFile receives finished bytes.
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
    // A missing path passes this test and fails in open(), which supplies the reason.
    if (info.exists() && !info.isFile())
        throw InputOutputError(QDir::toNativeSeparators(path)
                               + QStringLiteral(" is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputOutputError(failure("Cannot open", path, file.errorString()));
    try {
        // Texts are replaced while lines are read, so a failure midway leaves the earlier channels
        // changed.
        readFrequencyList(file, texts);
    } catch (const InputOutputError &error) {
        throw InputOutputError(failure("Cannot read", path, error.message()));
    }
}

void saveFrequencyListFile(const QString &path, const ChannelTexts &texts)
{
    writeOutputFile(path, listBytes(texts), QStringLiteral("frequency list file"));
}
