#include "SerialPortErrors.h"

QString openFailureCause(SerialLine::SerialPortError error)
{
    switch (error) {
    case SerialLine::DeviceNotFoundError:
        return QStringLiteral("the device does not exist");
    case SerialLine::PermissionError:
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

std::optional<QString> linkFailureCause(SerialLine::SerialPortError error)
{
    switch (error) {
    case SerialLine::NoError:
    case SerialLine::TimeoutError:
    case SerialLine::NotOpenError:
        return std::nullopt;
    case SerialLine::ResourceError:
        return QStringLiteral("the device became unavailable (was the adapter unplugged?)");
    case SerialLine::ReadError:
        return QStringLiteral("reading failed");
    case SerialLine::WriteError:
        return QStringLiteral("writing failed");
    case SerialLine::PermissionError:
        return QStringLiteral("access to the device was lost (was the adapter unplugged?)");
    case SerialLine::DeviceNotFoundError:
        return QStringLiteral("the device is gone (was the adapter unplugged?)");
    case SerialLine::OpenError:
        return QStringLiteral("the port was opened a second time");
    case SerialLine::UnsupportedOperationError:
        return QStringLiteral("the device refused an operation");
    case SerialLine::UnknownError:
        break;
    }
    return QStringLiteral("the device reported an unknown error (was the adapter unplugged?)");
}
