#include "PortNames.h"

#include "support/IniFile.h"

QString portDeviceName(int comNumber, const QString &settingsFile)
{
    if (comNumber < 1)
        return QString();
    const QString key = QStringLiteral("COM%1").arg(comNumber);
#ifdef Q_OS_WIN
    Q_UNUSED(settingsFile);
    return key;
#else
    if (!settingsFile.isEmpty()) {
        const QString mapped
            = TIniFile(settingsFile).ReadString(QStringLiteral("PORTS"), key, QString()).trimmed();
        if (!mapped.isEmpty())
            return mapped;
    }
    return QStringLiteral("/dev/ttyUSB%1").arg(comNumber - 1);
#endif
}
