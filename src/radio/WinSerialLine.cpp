#include "WinSerialLine.h"

#include <QWinEventNotifier>

#include <algorithm>
#include <utility>
#include <windows.h>

namespace {
// How long the pending one-byte read waits before it ends empty and is started again. Closing
// cancels it, so this costs only an idle wake-up now and then.
constexpr DWORD IdleReadMs = 1000;

// The system's own text for an error code, without the full stop: callers put it in a sentence.
QString systemMessage(DWORD code)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString message = QString::fromWCharArray(text, int(length)).trimmed();
    LocalFree(text);
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.isEmpty() ? QStringLiteral("system error %1").arg(code) : message;
}

// The errors with which Windows ends the I/O of a port whose device went away.
bool deviceGone(DWORD code)
{
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_COMMAND:
    case ERROR_GEN_FAILURE:
    case ERROR_OPERATION_ABORTED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_BROKEN_PIPE:
        return true;
    default:
        return false;
    }
}

WinSerialLine::SerialPortError openError(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return WinSerialLine::DeviceNotFoundError;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return WinSerialLine::PermissionError;
    default:
        return WinSerialLine::OpenError;
    }
}

OVERLAPPED freshOperation(HANDLE event)
{
    OVERLAPPED operation {};
    operation.hEvent = event;
    return operation;
}
} // namespace

struct WinSerialLine::Io
{
    HANDLE port = INVALID_HANDLE_VALUE;
    // Manual-reset events: each operation resets its own when it starts.
    HANDLE readEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE writeEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    OVERLAPPED read {};
    OVERLAPPED write {};
    char byte = 0; // what the pending one-byte read fills
    bool reading = false;
    bool writing = false;

    ~Io()
    {
        CloseHandle(readEvent);
        CloseHandle(writeEvent);
    }

    // Ends an operation that may still be pending and waits until the system lets go of it.
    void cancel(OVERLAPPED &operation, bool &pending)
    {
        if (!pending)
            return;
        CancelIoEx(port, &operation);
        DWORD ignored = 0;
        GetOverlappedResult(port, &operation, &ignored, TRUE);
        pending = false;
    }
};

WinSerialLine::WinSerialLine(QObject *parent)
    : QIODevice(parent)
    , m_io(std::make_unique<Io>())
    , m_readNotifier(new QWinEventNotifier(m_io->readEvent, this))
    , m_writeNotifier(new QWinEventNotifier(m_io->writeEvent, this))
{
    m_readNotifier->setEnabled(false);
    m_writeNotifier->setEnabled(false);
    connect(m_readNotifier, &QWinEventNotifier::activated, this, &WinSerialLine::readSignalled);
    connect(m_writeNotifier, &QWinEventNotifier::activated, this, &WinSerialLine::writeSignalled);
}

WinSerialLine::~WinSerialLine()
{
    close();
}

bool WinSerialLine::open(OpenMode mode)
{
    if (isOpen()) {
        fail(OpenError, ERROR_BUSY);
        return false;
    }
    m_hungUp = false;
    const QString path = m_portName.startsWith(QStringLiteral("\\\\.\\"))
        ? m_portName
        : QStringLiteral("\\\\.\\") + m_portName;
    m_io->port
        = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                      0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (m_io->port == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        fail(openError(code), code);
        return false;
    }
    if (!configureLine()) {
        const DWORD code = GetLastError();
        CloseHandle(m_io->port);
        m_io->port = INVALID_HANDLE_VALUE;
        // Wine opens a port whose device is gone and then refuses its first serial request so.
        fail(code == ERROR_INVALID_FUNCTION ? DeviceNotFoundError : OpenError, code);
        return false;
    }
    QIODevice::open(mode | Unbuffered);
    startRead();
    return true;
}

bool WinSerialLine::configureLine()
{
    DCB line {};
    line.DCBlength = sizeof line;
    if (!GetCommState(m_io->port, &line))
        return false;
    line.BaudRate = CBR_9600;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fDsrSensitivity = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    // A line error must not stop the reads until it is cleared: the reply is checked anyway.
    line.fAbortOnError = FALSE;
    if (!SetCommState(m_io->port, &line))
        return false;
    // Plain total time-outs: a read ends when its bytes are in or after the time. Windows' idiom
    // for "return what is there at once" never ends under Wine.
    COMMTIMEOUTS timeouts {};
    timeouts.ReadTotalTimeoutConstant = IdleReadMs;
    return SetCommTimeouts(m_io->port, &timeouts);
}

void WinSerialLine::close()
{
    if (m_io->port != INVALID_HANDLE_VALUE) {
        m_readNotifier->setEnabled(false);
        m_writeNotifier->setEnabled(false);
        m_io->cancel(m_io->read, m_io->reading);
        m_io->cancel(m_io->write, m_io->writing);
        CloseHandle(m_io->port);
        m_io->port = INVALID_HANDLE_VALUE;
    }
    m_received.clear();
    m_writing.clear();
    m_toWrite.clear();
    QIODevice::close();
}

qint64 WinSerialLine::bytesAvailable() const
{
    return m_received.size() + QIODevice::bytesAvailable();
}

qint64 WinSerialLine::bytesToWrite() const
{
    return m_writing.size() + m_toWrite.size();
}

bool WinSerialLine::waitForBytesWritten(int msecs)
{
    if (!m_io->writing)
        return false;
    const DWORD patience = msecs < 0 ? INFINITE : DWORD(msecs);
    if (WaitForSingleObject(m_io->writeEvent, patience) != WAIT_OBJECT_0)
        return false;
    return finishWrite();
}

bool WinSerialLine::setDataTerminalReady(bool set)
{
    return escape(set ? SETDTR : CLRDTR);
}

bool WinSerialLine::setRequestToSend(bool set)
{
    return escape(set ? SETRTS : CLRRTS);
}

bool WinSerialLine::escape(unsigned long function)
{
    if (!isOpen())
        return false;
    if (EscapeCommFunction(m_io->port, function))
        return true;
    fail(UnsupportedOperationError, GetLastError());
    return false;
}

bool WinSerialLine::clear(Direction direction)
{
    Q_ASSERT(direction == Input);
    if (!isOpen())
        return false;
    // The pending read may hold a byte already; it goes with the rest.
    m_io->cancel(m_io->read, m_io->reading);
    const bool purged = PurgeComm(m_io->port, PURGE_RXABORT | PURGE_RXCLEAR);
    const DWORD code = GetLastError();
    m_received.clear();
    startRead();
    if (!purged)
        fail(UnsupportedOperationError, code);
    return purged;
}

qint64 WinSerialLine::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin<qint64>(maxSize, m_received.size());
    std::copy_n(m_received.constData(), count, data);
    m_received.remove(0, count);
    return count;
}

qint64 WinSerialLine::writeData(const char *data, qint64 size)
{
    m_toWrite.append(data, size);
    if (!m_io->writing && !startWrite())
        return -1;
    return size;
}

void WinSerialLine::startRead()
{
    m_io->read = freshOperation(m_io->readEvent);
    if (!ReadFile(m_io->port, &m_io->byte, 1, nullptr, &m_io->read)
        && GetLastError() != ERROR_IO_PENDING) {
        fail(ReadError, GetLastError());
        return;
    }
    // Done at once or later, the event is set when it is done: the notifier takes it from there.
    m_io->reading = true;
    m_readNotifier->setEnabled(true);
}

void WinSerialLine::readSignalled()
{
    // The event may be seen again after the read it belonged to was dealt with.
    if (!m_io->reading || !HasOverlappedIoCompleted(&m_io->read))
        return;
    m_io->reading = false;
    DWORD count = 0;
    if (!GetOverlappedResult(m_io->port, &m_io->read, &count, FALSE)) {
        const DWORD code = GetLastError();
        // Wine ends a one-byte read that timed out with this error; Windows with no bytes.
        if (code != ERROR_TIMEOUT) {
            m_readNotifier->setEnabled(false);
            fail(ReadError, code);
            return;
        }
        count = 0;
    }
    if (count == 1) {
        m_received.append(m_io->byte);
        if (!takeQueuedBytes())
            return;
    }
    startRead();
    if (count == 1)
        Q_EMIT readyRead();
}

bool WinSerialLine::takeQueuedBytes()
{
    DWORD lineErrors = 0;
    COMSTAT status {};
    if (!ClearCommError(m_io->port, &lineErrors, &status)) {
        m_readNotifier->setEnabled(false);
        fail(ReadError, GetLastError());
        return false;
    }
    if (status.cbInQue == 0)
        return true;
    QByteArray queued(qsizetype(status.cbInQue), Qt::Uninitialized);
    m_io->read = freshOperation(m_io->readEvent);
    DWORD count = 0;
    // The bytes are there already, so this read ends at once.
    const bool done = (ReadFile(m_io->port, queued.data(), status.cbInQue, nullptr, &m_io->read)
                       || GetLastError() == ERROR_IO_PENDING)
        && GetOverlappedResult(m_io->port, &m_io->read, &count, TRUE);
    if (!done && GetLastError() != ERROR_TIMEOUT) {
        m_readNotifier->setEnabled(false);
        fail(ReadError, GetLastError());
        return false;
    }
    m_received.append(queued.constData(), qsizetype(count));
    return true;
}

bool WinSerialLine::startWrite()
{
    m_writing = std::exchange(m_toWrite, QByteArray());
    m_io->write = freshOperation(m_io->writeEvent);
    if (!WriteFile(m_io->port, m_writing.constData(), DWORD(m_writing.size()), nullptr,
                   &m_io->write)
        && GetLastError() != ERROR_IO_PENDING) {
        const DWORD code = GetLastError();
        m_writing.clear();
        fail(WriteError, code);
        return false;
    }
    m_io->writing = true;
    m_writeNotifier->setEnabled(true);
    return true;
}

void WinSerialLine::writeSignalled()
{
    if (m_io->writing && HasOverlappedIoCompleted(&m_io->write))
        finishWrite();
}

bool WinSerialLine::finishWrite()
{
    DWORD count = 0;
    const bool written = GetOverlappedResult(m_io->port, &m_io->write, &count, FALSE);
    const DWORD code = GetLastError();
    m_io->writing = false;
    m_writeNotifier->setEnabled(false);
    if (!written) {
        m_writing.clear();
        fail(WriteError, code);
        return false;
    }
    // Whatever the system did not take goes out first with the next write.
    m_toWrite.prepend(m_writing.mid(qsizetype(count)));
    m_writing.clear();
    Q_EMIT bytesWritten(qint64(count));
    return m_toWrite.isEmpty() || startWrite();
}

void WinSerialLine::fail(SerialPortError error, unsigned long systemError)
{
    m_error = error;
    m_hungUp = isOpen() && deviceGone(systemError);
    if (m_hungUp)
        m_error = ResourceError;
    setErrorString(systemMessage(systemError));
    Q_EMIT errorOccurred(m_error);
}
