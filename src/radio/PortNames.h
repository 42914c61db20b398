#pragma once

#include <QString>

// The device behind "COM n". On Windows that is COMn. Elsewhere the settings file may name it
// under [PORTS] as COMn=<device>; otherwise COM n is the n-th USB serial adapter,
// /dev/ttyUSB{n-1}. Port numbers below 1 name no device: the result is empty.
QString portDeviceName(int comNumber, const QString &settingsFile);
