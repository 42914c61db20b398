#include "SerialPortErrors.h"

QString openFailureCause(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("the device does not exist");
    case QSerialPort::PermissionError:
#ifdef Q_OS_WIN
        return QStringLiteral("the port is in use by another program or access is denied");
#else
        return QStringLiteral("the port is in use by another program or access is denied (access "
                              "is usually denied because the user is not in the dialout group)");
#endif
    default:
        return QStringLiteral("the system refused to open it");
    }
}

std::optional<QString> linkFailureCause(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
    case QSerialPort::NotOpenError:
        return std::nullopt;
    case QSerialPort::ResourceError:
        return QStringLiteral("the device became unavailable (was the adapter unplugged?)");
    case QSerialPort::ReadError:
        return QStringLiteral("reading failed");
    case QSerialPort::WriteError:
        return QStringLiteral("writing failed");
    case QSerialPort::PermissionError:
        return QStringLiteral("access to the device was lost (was the adapter unplugged?)");
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("the device is gone (was the adapter unplugged?)");
    case QSerialPort::OpenError:
        return QStringLiteral("the port was opened a second time");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("the device refused an operation");
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("the device reported an unknown error (was the adapter unplugged?)");
}
