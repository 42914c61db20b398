#pragma once

#include <QString>

// A symlink to the device under a fixed name, so a settings file can name the simulator.
// Removed again when this goes, unless something else has replaced it meanwhile.
class DeviceLink
{
public:
    DeviceLink() = default;
    ~DeviceLink();
    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    // Replaces a symlink already at `linkPath` (left over by a killed run) but nothing else.
    bool create(const QString &linkPath, const QString &target, QString &error);

private:
    QString m_linkPath;
    QString m_target;
};
