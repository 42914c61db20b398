#pragma once

#include "app/CommandContext.h"
#include "channels/ChannelPlan.h"

#include <functional>

// Edit menu commands that rewrite the plan (Clear All, Insert Line, Delete Line, Move Up, Move
// Down, USA Standard), Undo and Redo; each change is one undo step.
class ChannelEditCommands
{
public:
    // Takes a copy of the texts and the current channel; returns the channel to be current.
    using Edit = std::function<int(ChannelTexts &texts, int current)>;

    explicit ChannelEditCommands(CommandContext context);

    // Runs `edit` on the table as one undo step named `name` (the menu's caption).
    void edit(const QString &name, const Edit &edit);

    void clearAll();
    void insertLine();
    void deleteLine();
    void moveUp();
    void moveDown();
    void usaStandard();
    void undo();
    void redo();

private:
    CommandContext m_context;
};
