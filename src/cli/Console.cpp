#include "Console.h"

#include "support/ConsoleStreams.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <fcntl.h>
#include <io.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {
// Writes `text` to `stream` as it is: on a Windows console through its wide-character call,
// elsewhere as bytes (UTF-8 on Windows, the system's encoding on Linux and macOS).
void writeText(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    const HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (streamKind(GetFileType(handle) == FILE_TYPE_CHAR, GetConsoleMode(handle, &mode) != 0)
        == StreamKind::Console) {
        std::fflush(stream);
        DWORD written = 0;
        WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
#else
    const QByteArray bytes = text.toLocal8Bit();
#endif
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void writeLine(std::FILE *stream, const QString &line)
{
    writeText(stream, line + QLatin1Char('\n'));
}

ProgressLine *shownProgress = nullptr;

// The columns of the terminal that shows standard error; 80 when it does not say.
int terminalColumns()
{
    constexpr int Default = 80;
#ifdef Q_OS_WIN
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        return Default;
    return info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return Default;
    return size.ws_col;
#endif
}
} // namespace

void printOut(const QString &line)
{
    if (shownProgress)
        shownProgress->clear();
    writeLine(stdout, line);
}

void printError(const QString &line)
{
    if (shownProgress)
        shownProgress->clear();
    writeLine(stderr, QStringLiteral("quorvel-radio: ") + line);
}

bool writeOutBytes(const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    // Text mode would turn the list's CR LF into CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool written
        = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    return std::fflush(stdout) == 0 && written;
}

bool errorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

ProgressLine::ProgressLine(int portCount)
    : m_parts(portCount)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::setPort(int index, const QString &text)
{
    m_parts[index] = text;
    QStringList shown;
    for (const QString &part : std::as_const(m_parts)) {
        if (!part.isEmpty())
            shown.append(part);
    }
    QString line = shown.join(QStringLiteral("  "));
    // A line as wide as the terminal wraps, and the carriage return then rewrites only its last
    // row: the line stays one column short of the width, its end cut off.
    const int fits = qMax(1, terminalColumns() - 1);
    if (line.size() > fits)
        line = fits > 3 ? line.left(fits - 3) + QStringLiteral("...") : line.left(fits);
    const int width = int(line.size());
    // Blanks over what is left of a longer line before.
    line += QString(qMax(0, qMin(m_width, fits) - width), QLatin1Char(' '));
    m_width = width;
    writeText(stderr, QLatin1Char('\r') + line);
    m_shown = true;
    shownProgress = this;
}

void ProgressLine::clear()
{
    if (!m_shown)
        return;
    const QByteArray blank = '\r' + QByteArray(m_width, ' ') + '\r';
    std::fwrite(blank.constData(), 1, size_t(blank.size()), stderr);
    std::fflush(stderr);
    m_shown = false;
    m_width = 0;
    if (shownProgress == this)
        shownProgress = nullptr;
}
