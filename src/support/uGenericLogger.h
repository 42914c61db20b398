#pragma once

#include <QString>

#include <functional>

// Lets any layer report log texts without knowing the window that shows them. The receivers
// are bound per thread: a text logged on a thread goes to the receivers bound on that thread.
using MessageReceiver = std::function<void(const QString &)>;

void SetMessageHandler(MessageReceiver receiver);
void setErrorHandler(MessageReceiver receiver);
void LogMessage(const QString &text);
void LogError(const QString &text);
