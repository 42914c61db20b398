#pragma once

#include <QString>

#include <optional>

class PortMap;

// A receiver's port as the command line names it: "COM3", "3", a device path or a stable path.
struct PortArgument
{
    QString given; // as typed
    QString device; // what is opened
    // The port number the log lines name: COM n itself, or the first COM n that opens the path;
    // a path that no COM n opens is logged as COM 1, which the link needs as a number.
    int comNumber = 1;
    bool byNumber = false; // given as COM n

    // How results and errors name the port: "COM3 (/dev/ttyUSB2)", or the path alone.
    QString label() const;
    // The device as the system knows it, the same for every name of it: symlinks and relative
    // paths resolved (on Windows, COMn in any case).
    QString identity() const;
};

// Resolves `text` through the same [PORTS] mapping the window uses; nothing when `text` is
// empty or a port number outside COM 1 to COM 64, with the reason in `error`.
std::optional<PortArgument> resolvePortArgument(const QString &text, const PortMap &map,
                                                QString &error);
