#include "uGenericLogger.h"

namespace {
MessageReceiver &messageReceiver()
{
    static MessageReceiver receiver;
    return receiver;
}

MessageReceiver &errorReceiver()
{
    static MessageReceiver receiver;
    return receiver;
}
} // namespace

void SetMessageHandler(MessageReceiver receiver)
{
    messageReceiver() = std::move(receiver);
}

void SetErrorHandler(MessageReceiver receiver)
{
    errorReceiver() = std::move(receiver);
}

void LogMessage(const QString &text)
{
    if (const auto &receiver = messageReceiver())
        receiver(text);
}

void LogError(const QString &text)
{
    if (const auto &receiver = errorReceiver())
        receiver(text);
}
