#pragma once

#include "channels/ChannelPlan.h"

#include <QString>
#include <QStringList>

#include <optional>

// What an Upload makes of a cell's text, so the user sees before sending what will not arrive
// as typed.
enum class CellUpload {
    Empty, // nothing typed: silently not sent
    NotAFrequency, // typed, but not a frequency from 100 to 800 MHz: not sent
    Rounded, // sent, but the receiver's 12.5 kHz steps give another frequency
    AsTyped,
};

struct CellCheck
{
    CellUpload upload = CellUpload::Empty;
    // The code an Upload sends (Rounded and AsTyped only).
    std::optional<quint16> code;
};

CellCheck checkCell(const QString &cellText);

// Why a cell is marked in the table; empty for a cell that is sent as typed or left empty.
QString cellWarning(const CellCheck &check);

// The log lines an Upload writes before it sends: each channel it will skip although something
// is typed there, and each one it will round.
QStringList uploadNotes(const ChannelTexts &texts);

// How many channels an Upload of `texts` sends.
int channelsToSend(const ChannelTexts &texts);
