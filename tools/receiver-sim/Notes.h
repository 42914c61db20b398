#pragma once

#include <QString>

// One line on stderr; stdout is reserved for the device path that clients read.
void note(const QString &text);
