#pragma once

#include <QString>

#include <stdexcept>

// Errors that end a command and reach the error box. Each carries the text the user sees.
class QuorvelError : public std::runtime_error
{
public:
    explicit QuorvelError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A file could not be opened, read, written or replaced.
class InputOutputError : public QuorvelError
{
public:
    using QuorvelError::QuorvelError;
};

// Text that had to be a number was not one.
class ConversionError : public QuorvelError
{
public:
    using QuorvelError::QuorvelError;
};

// The settings file could not be written.
class SettingsWriteError : public QuorvelError
{
public:
    using QuorvelError::QuorvelError;
};

// The serial port failed while a command used it.
class SerialError : public QuorvelError
{
public:
    using QuorvelError::QuorvelError;
};
