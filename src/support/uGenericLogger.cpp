#include "uGenericLogger.h"

namespace {
// Bound per thread: each receiver transfer of the command line runs on a thread of its own and
// keeps its own log.
MessageReceiver &messageReceiver()
{
    thread_local MessageReceiver receiver;
    return receiver;
}

MessageReceiver &errorReceiver()
{
    thread_local MessageReceiver receiver;
    return receiver;
}

// Calls a copy, so a receiver that rebinds the logger does not destroy itself mid-call.
void pass(const MessageReceiver &bound, const QString &text)
{
    if (const MessageReceiver receiver = bound)
        receiver(text);
}
} // namespace

void SetMessageHandler(MessageReceiver receiver)
{
    messageReceiver() = std::move(receiver);
}

void setErrorHandler(MessageReceiver receiver)
{
    errorReceiver() = std::move(receiver);
}

void LogMessage(const QString &text)
{
    pass(messageReceiver(), text);
}

void LogError(const QString &text)
{
    pass(errorReceiver(), text);
}
