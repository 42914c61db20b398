#include "PortSettings.h"

#include "support/IniFile.h"

namespace {
const QString PortsSection = QStringLiteral("PORTS");
}

PortMap readPortMap(const QString &settingsFile)
{
    PortMap map;
    const TIniFile ini(settingsFile);
    for (int comNumber = 1; comNumber <= ComPortCount; ++comNumber)
        map.setMapped(comNumber, ini.ReadString(PortsSection, portMapKey(comNumber), QString()));
    return map;
}

void writePortMapping(const QString &settingsFile, int comNumber, const QString &device)
{
    TIniFile(settingsFile).WriteString(PortsSection, portMapKey(comNumber), device);
}
