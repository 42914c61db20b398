#pragma once

#include "support/Decimal.h"

#include <QByteArray>
#include <QVector>

#include <optional>

// The two commands the receiver's radio understands and the meaning of their replies.

constexpr int ReadReplyLength = 51; // bytes awaited after the read command
constexpr int SetReplyLength = 19; // bytes awaited after a set command

// The fixed 10-byte payload that asks for all channel codes.
QByteArray readFrequenciesPayload();

// A code counts 12.5 kHz steps: code / 80 MHz, exactly.
Decimal codeToFrequency(quint16 code);

// The 16 channel frequencies of a read reply, code of channel i at offsets 13 + 2i (low) and
// 14 + 2i (high); nothing else in it is examined. A reply too short to hold all 16 codes
// decodes to none: a Download fills all 16 channels or leaves every one as it was.
QVector<Decimal> decodeChannelFrequencies(const QByteArray &reply);

// The code for `megahertz`, or nothing when the exact step count (MHz x 80) is below 1 or
// above 65535. The range is tested before rounding; an exact half goes to the even code.
std::optional<quint16> frequencyCode(const Decimal &megahertz);

// The 13-byte payload that sets `channel` (0..15) to `code`, inner check byte included.
QByteArray setFrequencyPayload(int channel, quint16 code);
