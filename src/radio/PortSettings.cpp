#include "PortSettings.h"

#include "support/IniFile.h"

namespace {
const QString PortsSection = QStringLiteral("PORTS");
}

PortMap readPortMap(const QString &settingsFile)
{
    PortMap map;
    const IniText ini = TIniFile(settingsFile).contents();
    for (int comNumber = 1; comNumber <= ComPortCount; ++comNumber)
        map.setMapped(comNumber,
                      ini.value(PortsSection, portMapKey(comNumber)).value_or(QString()));
    return map;
}

void writePortMapping(const QString &settingsFile, int comNumber, const QString &device)
{
    TIniFile(settingsFile).WriteString(PortsSection, portMapKey(comNumber), device);
}
