#pragma once

#include "channels/ChannelPlan.h"

class QIODevice;

// Reads a frequency list into `texts`. Channels the list does not reach keep their texts.
// A token that is not a number throws ConversionError; channels set before it keep their
// new texts.
void readFrequencyList(QIODevice &device, ChannelTexts &texts);
// Writes one "n frequency" line, CR LF ended, for each valid channel.
void writeFrequencyList(QIODevice &device, const ChannelTexts &texts);

// The same on files. Failures to open, read or write throw InputOutputError with the reason.
// Loading refuses what is not a regular file (a FIFO would block). Saving writes as
// writeOutputFile does: it never destroys the previous file.
void loadFrequencyListFile(const QString &path, ChannelTexts &texts);
void saveFrequencyListFile(const QString &path, const ChannelTexts &texts);
