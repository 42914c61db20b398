#pragma once

#include <QString>

struct ChannelCard;
class QWidget;

// Shows the card in a print preview, from which the system's print dialog prints it. Returns
// the printer (or file) it went to, or an empty text when the user did not print; throws
// InputOutputError when printing failed.
QString printChannelCard(QWidget *parent, const ChannelCard &card);
