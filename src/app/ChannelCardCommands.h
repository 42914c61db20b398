#pragma once

#include "app/ChannelCard.h"
#include "app/CommandContext.h"

class PlanFileCommands;

// File > Export PDF and File > Print: the channel card of the plan in the table.
class ChannelCardCommands
{
public:
    ChannelCardCommands(CommandContext context, const PlanFileCommands &planFiles);

    void exportPdf();
    void print();

private:
    ChannelCard channelCard() const;

    CommandContext m_context;
    const PlanFileCommands &m_planFiles;
};
