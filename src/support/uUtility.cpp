#include "uUtility.h"

#include "support/Errors.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <thread>

namespace {
QString decimalSeparator()
{
    return QLocale().decimalPoint();
}
QString thousandsSeparator()
{
    return QLocale().groupSeparator();
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString withoutThousandsSeparators(QString text)
{
    const QString separator = thousandsSeparator();
    if (!separator.isEmpty())
        text.remove(separator);
    return text;
}

QString cutQuoted(QString &text, QChar quote)
{
    const QString rest = text.mid(1);
    const int close = rest.indexOf(quote);
    if (close < 0) {
        text.clear();
        return rest;
    }
    if (close == 0) {
        // An empty field: double quotes keep their pair and lose one following character,
        // apostrophes lose only the closing one.
        if (quote == QLatin1Char('"')) {
            text = rest.mid(2);
            return QStringLiteral("\"\"");
        }
        text = rest.mid(1);
        return QString();
    }
    text = rest.mid(close + 2);
    return QLatin1Char('"') + rest.left(close) + QLatin1Char('"');
}

// Parses the strict number grammar (blanks, sign, digits with one decimal separator, exponent)
// into the C locale's form so the conversion itself does not depend on the process locale.
bool toCNumber(const QString &text, const QString &decimal, QByteArray &out)
{
    int i = 0;
    const int n = text.size();
    auto at = [&](int k) { return k < n ? text.at(k) : QChar(); };
    while (at(i) == QLatin1Char(' '))
        ++i;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        out += char(text.at(i++).unicode());
    int digits = 0;
    bool seenDecimal = false;
    while (i < n) {
        if (isAsciiDigit(at(i))) {
            out += char(text.at(i++).unicode());
            ++digits;
        } else if (!seenDecimal && !decimal.isEmpty()
                   && QStringView(text).mid(i).startsWith(decimal)) {
            out += '.';
            i += decimal.size();
            seenDecimal = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
        out += 'e';
        ++i;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
            out += char(text.at(i++).unicode());
        int exponentDigits = 0;
        while (isAsciiDigit(at(i))) {
            out += char(text.at(i++).unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    while (at(i) == QLatin1Char(' '))
        ++i;
    return i == n;
}
} // namespace

QChar FirstChar(const QString &text)
{
    return text.isEmpty() ? QLatin1Char(' ') : text.at(0);
}

QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString NextToken(QString &text, const QString &delimiters)
{
    if (text.isEmpty())
        return QString();
    if (text.at(0) == QLatin1Char('"') || text.at(0) == QLatin1Char('\''))
        return cutQuoted(text, text.at(0));

    const QString set = delimiters.isEmpty() ? QStringLiteral(" ;,\t") : delimiters;
    // The first delimiter of the set that occurs at all decides the cut, wherever it stands.
    for (const QChar delimiter : set) {
        const int position = text.indexOf(delimiter);
        if (position >= 0) {
            const QString token = text.left(position);
            text.remove(0, position + 1);
            return token;
        }
    }
    QString token = text;
    text.clear();
    return token;
}

long double StrToFloatPlain(const QString &text)
{
    const QString plain = withoutThousandsSeparators(text);
    QByteArray cNumber;
    if (toCNumber(plain, decimalSeparator(), cNumber)) {
        // strtold would follow the C library's LC_NUMERIC, which QCoreApplication sets from
        // the environment; the classic locale keeps '.' as the decimal point everywhere.
        std::istringstream stream(cNumber.toStdString());
        stream.imbue(std::locale::classic());
        long double value = 0;
        stream >> value;
        if (!stream.fail() && stream.peek() == std::char_traits<char>::eof())
            return value;
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(plain));
}

long double StrToFloatDef(const QString &text, long double fallback)
{
    const QString plain = withoutThousandsSeparators(trimControls(text));
    const QString decimal = decimalSeparator();
    int length = 0;
    while (length < plain.size()) {
        const QChar c = plain.at(length);
        if (isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-'))
            ++length;
        else if (!decimal.isEmpty() && QStringView(plain).mid(length).startsWith(decimal))
            length += decimal.size();
        else
            break;
    }
    try {
        return StrToFloatPlain(plain.left(length));
    } catch (const ConversionError &) {
        return fallback;
    }
}

QString FloatToFixed(long double value, int decimals)
{
    decimals = qBound(0, decimals, 18);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // printf's own rounding is not the one wanted (it rounds the binary value half to even):
    // take 18 significant digits, then round the decimal digits half away from zero.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    const QByteArray scientific(buffer);
    const int ePos = scientific.indexOf('e');
    QByteArray mantissa = scientific.left(ePos);
    mantissa.remove(1, 1); // the '.' after the first digit
    const int exponent = scientific.mid(ePos + 1).toInt();

    // digits[] holds the integer part followed by the fraction, `integerDigits` of them first.
    QByteArray digits;
    int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        digits = QByteArray(1 - integerDigits, '0') + mantissa;
        integerDigits = 1;
    } else {
        digits = mantissa;
    }
    const int wanted = integerDigits + decimals;
    if (digits.size() < wanted + 1)
        digits.append(QByteArray(wanted + 1 - digits.size(), '0'));

    const bool roundUp = digits.at(wanted) >= '5';
    digits.truncate(wanted);
    if (roundUp) {
        int i = wanted - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == '9') {
                digits[i] = '0';
            } else {
                digits[i] = char(digits.at(i) + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend('1');
            ++integerDigits;
        }
    }
    QByteArray integerPart = digits.left(integerDigits);
    while (integerPart.size() > 1 && integerPart.startsWith('0'))
        integerPart.remove(0, 1);
    QString result = QString::fromLatin1(integerPart);
    if (decimals > 0)
        result += decimalSeparator() + QString::fromLatin1(digits.mid(integerDigits));
    const bool allZero = digits.count('0') == digits.size();
    if (value < 0 && !allZero)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString GroupDigits(const QString &plainNumber)
{
    QString text = trimControls(plainNumber);
    if (text.isEmpty())
        return text;
    const QString decimal = decimalSeparator();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-'))
            continue;
        if (!decimal.isEmpty() && QStringView(text).mid(i).startsWith(decimal)) {
            i += decimal.size() - 1;
            continue;
        }
        return text;
    }
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);

    const int decimalAt = decimal.isEmpty() ? -1 : text.indexOf(decimal);
    QString integerPart = decimalAt < 0 ? text : text.left(decimalAt);
    QString fraction = decimalAt < 0 ? QString() : text.mid(decimalAt + decimal.size());
    const QString separator = thousandsSeparator();

    for (int i = integerPart.size() - 3; i > 0; i -= 3)
        integerPart.insert(i, separator);
    for (int i = fraction.size() - (fraction.size() - 1) % 3 - 1; i > 0; i -= 3)
        fraction.insert(i, separator);

    QString result = integerPart;
    if (decimalAt >= 0)
        result += decimal + fraction;
    if (negative)
        result.prepend(QLatin1Char('-'));
    return result;
}

QString FloatToFixedGrouped(long double value, int decimals)
{
    return GroupDigits(FloatToFixed(value, decimals));
}

QString IntToGrouped(std::int64_t value)
{
    return GroupDigits(QString::number(qint64(value)));
}

QString IntToStrZ(std::int64_t value, int width)
{
    return QString::number(qint64(value)).rightJustified(width, QLatin1Char('0'));
}

QString PadRight(const QString &text, QChar fill, int width)
{
    return text.leftJustified(width, fill);
}

void AppendLine(QString &text, const QString &line)
{
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line;
}

QString AddTrailingBackslash(const QString &folder)
{
    const QChar separator = QDir::separator();
    if (folder.isEmpty() || folder.endsWith(separator))
        return folder;
    return folder + separator;
}

long double roundHalfToEven(long double value)
{
    long double whole = std::floor(value);
    const long double fraction = value - whole;
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L))
        whole += 1.0L;
    return whole;
}

bool FloatBetween(long double value, long double bound1, long double bound2)
{
    if (std::isnan(value) || std::isnan(bound1) || std::isnan(bound2))
        return false;
    return qMin(bound1, bound2) <= value && value <= qMax(bound1, bound2);
}

bool IntBetween(std::int32_t value, std::int32_t bound1, std::int32_t bound2)
{
    return qMin(bound1, bound2) <= value && value <= qMax(bound1, bound2);
}

double currentTimeStamp()
{
    static const QDate epoch(1899, 12, 30);
    const QDateTime now = QDateTime::currentDateTime();
    return double(epoch.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

long double SecondsSince(double timeStamp)
{
    return (static_cast<long double>(currentTimeStamp()) - timeStamp) * 86400.0L;
}

void Delay(long double seconds)
{
    if (!(seconds > 0))
        return;
    // Sleeps in the event loop instead of spinning, so a pause costs no processor time. A timer
    // counts whole milliseconds and wakes a little late, so it is set to end short of the
    // deadline and the last stretch, under two milliseconds, is slept.
    constexpr qint64 TimerMarginNs = 1'000'000;
    constexpr qint64 SleptNs = 2'000'000;
    constexpr long double LongestSeconds = 1e9L; // keeps the nanoseconds within 64 bits
    const QDeadlineTimer deadline(
        std::chrono::nanoseconds(qint64(std::ceil(std::min(seconds, LongestSeconds) * 1e9L))),
        Qt::PreciseTimer);
    for (qint64 left = deadline.remainingTimeNSecs(); left > 0;
         left = deadline.remainingTimeNSecs()) {
        if (left <= SleptNs) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::nanoseconds(deadline.remainingTimeNSecs()));
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(int((left - TimerMarginNs) / 1'000'000), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

bool VolumeReady(const QString &path)
{
    // The volume is asked about through the nearest folder that exists on it.
    QFileInfo existing(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!existing.exists() && !existing.isRoot()) {
        const QString parent = existing.absolutePath();
        if (parent == existing.absoluteFilePath())
            break;
        existing = QFileInfo(parent);
    }
    const QStorageInfo storage(existing.absoluteFilePath());
    return storage.isValid() && storage.isReady();
}

bool FolderExists(const QString &folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    return VolumeReady(absolute) && QFileInfo(absolute).isDir();
}

bool EnsureFilePath(const QString &filePath)
{
    int cut = filePath.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = qMax(
        cut, qMax(filePath.lastIndexOf(QLatin1Char('\\')), filePath.lastIndexOf(QLatin1Char(':'))));
#endif
    const QString folder = filePath.left(cut + 1);
    if (folder.isEmpty())
        throw InputOutputError(QStringLiteral("Unable to create directory"));
    if (!FolderExists(folder))
        QDir().mkpath(folder);
    return FolderExists(folder);
}
