#include "FileReplace.h"

#include <QFile>
#include <QThread>

#include <algorithm>

bool retryFileReplace(const std::function<bool()> &attempt, int attempts, int pauseMs)
{
    for (int tried = 1;; ++tried) {
        if (attempt())
            return true;
        if (tried >= attempts)
            return false;
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
}

bool writeAll(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush();
}

std::optional<InPlaceFailure> rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return InPlaceFailure {InPlaceFailure::Open, file.errorString()};
    const QByteArray previous = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return InPlaceFailure {InPlaceFailure::Read, file.errorString()};
    // The room: the new bytes beyond the old end, or else the old last byte written again,
    // which meets a file size limit below the old size all the same.
    const bool grows = bytes.size() > previous.size();
    const qint64 roomAt = grows ? previous.size() : std::max<qint64>(previous.size() - 1, 0);
    if (!file.seek(roomAt) || !writeAll(file, grows ? bytes.mid(roomAt) : previous.mid(roomAt))) {
        const QString reason = file.errorString();
        file.resize(previous.size());
        return InPlaceFailure {InPlaceFailure::Write, reason};
    }
    if (file.seek(0) && writeAll(file, bytes.left(previous.size())) && file.resize(bytes.size()))
        return std::nullopt;
    const QString reason = file.errorString();
    file.unsetError();
    if (!file.seek(0) || !writeAll(file, previous) || !file.resize(previous.size()))
        return InPlaceFailure {InPlaceFailure::Write,
                               reason + QStringLiteral("; restoring the previous bytes failed: ")
                                   + file.errorString()};
    return InPlaceFailure {InPlaceFailure::Write, reason};
}
