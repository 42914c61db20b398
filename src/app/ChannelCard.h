#pragma once

#include "channels/ChannelPlan.h"

#include <QList>
#include <QString>

class QPainter;
class QRectF;

// A one-page card of the plan for the field crew: what each channel will be set to by an
// Upload, and why a channel is skipped or rounded.
struct ChannelCardRow
{
    QString channel; // "CH 00"
    QString frequency; // as an Upload sends it, four decimals; empty when nothing is sent
    QString note; // why the channel is skipped or rounded; empty otherwise
};

struct ChannelCard
{
    QString programName;
    QString planName; // the plan file's name, or "Unsaved plan"
    QString date;
    QList<ChannelCardRow> rows;
};

QList<ChannelCardRow> channelCardRows(const ChannelTexts &texts);

// Draws the card into `area`, in the painter's device units.
void paintChannelCard(QPainter &painter, const QRectF &area, const ChannelCard &card);

// Writes the card as writeOutputFile writes a file: a failure leaves an old card as it was.
// Throws InputOutputError with the reason.
void writeChannelCardPdf(const QString &path, const ChannelCard &card);
