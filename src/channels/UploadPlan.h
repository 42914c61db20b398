#pragma once

#include "channels/ChannelPlan.h"
#include "support/Decimal.h"

#include <QString>
#include <QStringList>

#include <array>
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

// One channel of an upload as its text was when the upload began.
struct PlannedChannel
{
    QString text; // without outer control characters, as the notes quote it
    Decimal frequency; // the value of the text, which the status and log lines show
    CellCheck check;

    bool isSent() const { return check.code.has_value(); }
};

// The 16 texts of a channel plan turned once into what an Upload sends: the window's notes,
// its Upload and Verify and the command line all take this, so they cannot disagree.
class UploadPlan
{
public:
    explicit UploadPlan(const ChannelTexts &texts);

    const PlannedChannel &channel(int channel) const { return m_channels.at(channel); }
    // How many channels are sent.
    int count() const { return m_count; }

    // Why the channel is skipped although something is typed there, or rounded, as the log says
    // it; empty for a channel sent as typed or left empty.
    QString note(int channel) const;
    // The log lines before sending: the notes of all channels that have one.
    QStringList notes() const;

private:
    std::array<PlannedChannel, ChannelCount> m_channels;
    int m_count = 0;
};
