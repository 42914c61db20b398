#include "channels/FrequencyListFile.h"
#include "support/Errors.h"
#include "support/uUtility.h"

#include <QIODevice>
#include <QLocale>

namespace {
// Far beyond any real list line; keeps a binary or endless file from filling the memory.
constexpr qint64 MaximumLineLength = 1024 * 1024;

// Where the decimal separator is a comma, the comma cannot also split a line: the writer puts
// one inside every frequency.
QString tokenDelimiters()
{
    if (QLocale().decimalPoint() == QLatin1String(","))
        return QStringLiteral(" \t");
    return QStringLiteral(" ,\t");
}

// `buffer` is allocated once for the whole file: a fresh megabyte per line would make a long
// file crawl.
QString nextLine(QIODevice &device, QByteArray &buffer, int lineNumber)
{
    const qint64 length = device.readLine(buffer.data(), buffer.size());
    if (length <= 0)
        throw InputOutputError(device.errorString());
    QByteArrayView bytes(buffer.constData(), length);
    // Without its line feed, and with more to come, the line was cut at the maximum.
    const bool complete = bytes.endsWith('\n') || device.atEnd();
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (!complete || bytes.size() > MaximumLineLength)
        throw InputOutputError(QStringLiteral("line %1 is longer than %2 characters")
                                   .arg(lineNumber)
                                   .arg(MaximumLineLength));
    // One byte is one character: the file is 8-bit text and no byte-order mark is recognised.
    return QString::fromLatin1(bytes);
}
} // namespace

void readFrequencyList(QIODevice &device, ChannelTexts &texts)
{
    if (!device.isReadable())
        throw InputOutputError(QStringLiteral("the frequency list is not open for reading"));
    const QString delimiters = tokenDelimiters();
    int nextChannel = 0;
    // Room for the longest line allowed, its line feed and the terminating zero.
    QByteArray buffer(MaximumLineLength + 2, Qt::Uninitialized);
    int lineNumber = 0;
    while (!device.atEnd()) {
        QString line = trimControls(nextLine(device, buffer, ++lineNumber));
        if (line.isEmpty() || FirstChar(line) == QLatin1Char(';'))
            continue;
        const long double first = StrToFloatPlain(NextToken(line, delimiters));
        long double frequency = first;
        if (FloatBetween(first, 0, ChannelCount - 1)) {
            nextChannel = int(roundHalfToEven(first));
            frequency = StrToFloatPlain(NextToken(line, delimiters));
        }
        if (IntBetween(nextChannel, 0, ChannelCount - 1) && isValidFrequency(frequency)) {
            texts[std::size_t(nextChannel)] = frequencyText(frequency);
            ++nextChannel;
        }
    }
}
