#pragma once

#include "support/Decimal.h"

#include <QtGlobal>

#include <optional>

// The receiver tunes in steps of 12.5 kHz: a frequency is sent and read as a count of steps.

// A code counts 12.5 kHz steps: code / 80 MHz, exactly.
Decimal codeToFrequency(quint16 code);

// The code for `megahertz`, or nothing when the exact step count (MHz x 80) is below 1 or
// above 65535. The range is tested before rounding; an exact half goes to the even code.
std::optional<quint16> frequencyCode(const Decimal &megahertz);
