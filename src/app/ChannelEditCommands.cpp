#include "app/ChannelEditCommands.h"

#include "app/ChannelGrid.h"
#include "app/PlanHistory.h"

ChannelEditCommands::ChannelEditCommands(CommandContext context)
    : m_context(std::move(context))
{
}

void ChannelEditCommands::edit(const QString &name, const Edit &edit)
{
    ChannelGrid *grid = m_context.grid;
    m_context.history->record(name, [grid, &edit] {
        ChannelTexts texts = grid->texts();
        const int current = edit(texts, grid->currentChannel());
        grid->setTexts(texts);
        // Only a move takes the current row along; otherwise a selected range stays as it is.
        if (current != grid->currentChannel())
            grid->setCurrentChannel(current);
    });
}

void ChannelEditCommands::clearAll()
{
    edit(QStringLiteral("Clear All"), [](ChannelTexts &texts, int current) {
        ::clearAll(texts);
        return current;
    });
}

void ChannelEditCommands::insertLine()
{
    edit(QStringLiteral("Insert Line"), [](ChannelTexts &texts, int current) {
        ::insertLine(texts, current);
        return current;
    });
}

void ChannelEditCommands::deleteLine()
{
    edit(QStringLiteral("Delete Line"), [](ChannelTexts &texts, int current) {
        ::deleteLine(texts, current);
        return current;
    });
}

void ChannelEditCommands::moveUp()
{
    edit(QStringLiteral("Move Up"),
         [](ChannelTexts &texts, int current) { return ::moveUp(texts, current); });
}

void ChannelEditCommands::moveDown()
{
    edit(QStringLiteral("Move Down"),
         [](ChannelTexts &texts, int current) { return ::moveDown(texts, current); });
}

void ChannelEditCommands::usaStandard()
{
    edit(QStringLiteral("USA Standard"), [](ChannelTexts &texts, int current) {
        fillUsaStandard(texts);
        return current;
    });
}

void ChannelEditCommands::undo()
{
    m_context.history->undo();
}

void ChannelEditCommands::redo()
{
    m_context.history->redo();
}
