#include "StopRequest.h"

#ifdef Q_OS_WIN
#include "support/ConsoleStreams.h"

#include <qt_windows.h>
#else
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
StopRequest *instance = nullptr;

#ifdef Q_OS_WIN
// The system ends the process about 5 s after it announced the end of the session.
constexpr std::chrono::milliseconds ShutdownPatience(4000);

// Never destroyed: the system's thread may still wait on it while the program ends.
ShutdownWait &transfersEnded()
{
    static ShutdownWait *const wait = new ShutdownWait;
    return *wait;
}

// Runs on a thread the system starts for it; a queued call is safe from any thread.
BOOL WINAPI consoleControl(DWORD event)
{
    const bool sessionEnds
        = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && !sessionEnds)
        return FALSE;
    if (StopRequest *request = instance)
        QMetaObject::invokeMethod(
            request, [request] { Q_EMIT request->requested(); }, Qt::QueuedConnection);
    // The process ends when this returns: first let the transfers stop and close their ports.
    if (sessionEnds)
        transfersEnded().waitEnded(ShutdownPatience);
    return TRUE;
}
#else
int signalPipe[2] = {-1, -1};

// Only a write is safe in a signal handler: the notifier on the other end does the rest.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
#endif
} // namespace

StopRequest::StopRequest(QObject *parent)
    : QObject(parent)
{
    instance = this;
#ifdef Q_OS_WIN
    transfersEnded().markRunning();
    SetConsoleCtrlHandler(consoleControl, TRUE);
#else
    if (::pipe(signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[0], bytes, sizeof bytes);
        Q_EMIT requested();
    });
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
#endif
}

StopRequest::~StopRequest()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(consoleControl, FALSE);
    transfersEnded().markEnded();
#else
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
#endif
    instance = nullptr;
}
