#pragma once

#include "support/uGenericLogger.h"

#include <QStringList>

// Collects what the receiver link logs, messages and errors apart, for as long as it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        SetMessageHandler([this](const QString &text) { messages.append(text); });
        setErrorHandler([this](const QString &text) { errors.append(text); });
    }
    ~LogRecorder()
    {
        SetMessageHandler(nullptr);
        setErrorHandler(nullptr);
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    QStringList messages;
    QStringList errors;
};
