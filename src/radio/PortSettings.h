#pragma once

#include "radio/PortMap.h"

#include <QString>

// The [PORTS] section of the settings file: COMn=<device> for each mapped port number. The
// programs read it and hand the link a device; the link itself never reads the settings.

PortMap readPortMap(const QString &settingsFile);

// Stores the device of COM n; an empty device removes the mapping. Only that line changes.
void writePortMapping(const QString &settingsFile, int comNumber, const QString &device);
