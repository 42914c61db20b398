#pragma once

#include <QString>

#include <functional>

// Lets any layer report log texts without knowing the window that shows them.
using MessageReceiver = std::function<void(const QString &)>;

void SetMessageHandler(MessageReceiver receiver);
void setErrorHandler(MessageReceiver receiver);
void LogMessage(const QString &text);
void LogError(const QString &text);
