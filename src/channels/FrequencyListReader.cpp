#include "channels/FrequencyListFile.h"
#include "channels/ListFileText.h"
#include "support/Errors.h"
#include "support/uUtility.h"

#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>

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

enum class Encoding { EightBit, Utf8, LineByLine };

// A file is UTF-8 when all of it is valid UTF-8 with some byte beyond ASCII, so it is looked
// through once before reading. A device that cannot go back (a pipe) is judged line by line.
Encoding encodingOf(QIODevice &device, QByteArray &buffer)
{
    if (device.isSequential())
        return Encoding::LineByLine;
    const qint64 start = device.pos();
    bool beyondAscii = false;
    bool valid = true;
    while (valid && !device.atEnd()) {
        const qint64 length = device.readLine(buffer.data(), buffer.size());
        // An overlong line ends the look; reading stops at it anyway.
        if (length <= 0 || (buffer.at(length - 1) != '\n' && !device.atEnd()))
            break;
        const QByteArrayView line(buffer.constData(), length);
        valid = line.isValidUtf8();
        beyondAscii = beyondAscii || isUtf8BeyondAscii(line);
    }
    if (!device.seek(start))
        throw InputOutputError(device.errorString());
    return valid && beyondAscii ? Encoding::Utf8 : Encoding::EightBit;
}

// `buffer` is allocated once for the whole file: a fresh megabyte per line would make a long
// file crawl.
QString nextLine(QIODevice &device, QByteArray &buffer, int lineNumber, Encoding encoding)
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
    if (encoding == Encoding::Utf8
        || (encoding == Encoding::LineByLine && isUtf8BeyondAscii(bytes))) {
        // No byte-order mark is recognised: it stays a character of the first line.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8(bytes);
    }
    return decodeEightBitText(bytes);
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
    const Encoding encoding = encodingOf(device, buffer);
    int lineNumber = 0;
    while (!device.atEnd()) {
        QString line = trimControls(nextLine(device, buffer, ++lineNumber, encoding));
        if (line.isEmpty() || FirstChar(line) == QLatin1Char(';'))
            continue;
        const Decimal first = StrToFloatPlain(NextToken(line, delimiters));
        Decimal frequency = first;
        if (FloatBetween(first, Decimal(0), Decimal(ChannelCount - 1))) {
            nextChannel = int(first.roundedHalfToEven().value_or(0));
            frequency = StrToFloatPlain(NextToken(line, delimiters));
        }
        if (IntBetween(nextChannel, 0, ChannelCount - 1) && isValidFrequency(frequency)) {
            texts[std::size_t(nextChannel)] = frequencyText(frequency);
            ++nextChannel;
        }
    }
}
