#pragma once

#include "radio/SerialLine.h"

#include <QString>

#include <optional>

// What the serial line's error kinds mean to the user of the receiver link.

// Why a port could not be opened.
QString openFailureCause(SerialLine::SerialPortError error);

// The cause that ends the link when `error` is reported while the port is open; nothing for
// the errors that leave an open port usable (a time-out, a request made while it was closed).
// Systems differ in what they report for a pulled adapter (a resource, permission or unknown
// error), so every other kind ends the link.
std::optional<QString> linkFailureCause(SerialLine::SerialPortError error);
