#include "PlanHistory.h"

#include "app/ChannelGrid.h"

#include <QAction>
#include <QUndoCommand>

namespace {
const QString TypingName = QStringLiteral("Typing");

class PlanChange : public QUndoCommand
{
public:
    PlanChange(ChannelGrid &grid, const QString &name, const PlanHistory::State &before,
               const PlanHistory::State &after)
        : QUndoCommand(name)
        , m_grid(grid)
        , m_before(before)
        , m_after(after)
    {
    }

    void undo() override { apply(m_before); }
    void redo() override
    {
        // The change is already in the table when it is pushed.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        apply(m_after);
    }

private:
    void apply(const PlanHistory::State &state)
    {
        m_grid.setTexts(state.texts);
        if (state.current != m_grid.currentChannel())
            m_grid.setCurrentChannel(state.current);
    }

    ChannelGrid &m_grid;
    PlanHistory::State m_before;
    PlanHistory::State m_after;
    bool m_pushed = true;
};

QString actionText(const QString &verb, const QString &name)
{
    return name.isEmpty() ? verb : verb + QLatin1Char(' ') + name;
}
} // namespace

PlanHistory::Step::Step(PlanHistory &history, const QString &name)
    : m_history(history)
    , m_name(name)
{
}

PlanHistory::Step::~Step()
{
    // Also when the command failed half-way (a bad line in a list file): what it wrote stays
    // in the table and can be undone.
    if (m_begun)
        m_history.push(m_name, m_before, m_history.state());
}

void PlanHistory::Step::begin()
{
    // Typing still open in the cell editor becomes a step of its own, before this one. An
    // editor without typing stays open: it takes the new text of its cell itself, and closing
    // and reopening it would cost more than the whole change.
    if (m_history.m_grid->holdsTyping())
        m_history.m_grid->commitEditor();
    if (m_begun)
        return;
    m_begun = true;
    m_before = m_history.state();
}

PlanHistory::PlanHistory(ChannelGrid *grid, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_stack(new QUndoStack(this))
{
    connect(m_grid, &ChannelGrid::channelTyped, this, &PlanHistory::recordTyping);
    connect(m_grid, &ChannelGrid::typingChanged, this, &PlanHistory::updateActions);
    connect(m_stack, &QUndoStack::indexChanged, this, &PlanHistory::updateActions);
}

void PlanHistory::bindActions(QAction *undo, QAction *redo)
{
    m_undo = undo;
    m_redo = redo;
    updateActions();
}

void PlanHistory::record(const QString &name, const std::function<void()> &change)
{
    Step step(*this, name);
    step.begin();
    change();
}

void PlanHistory::undo()
{
    if (m_grid->holdsTyping()) {
        m_grid->discardTyping();
        return;
    }
    m_applying = true;
    m_stack->undo();
    m_applying = false;
}

void PlanHistory::redo()
{
    if (m_grid->holdsTyping())
        return;
    m_applying = true;
    m_stack->redo();
    m_applying = false;
}

PlanHistory::State PlanHistory::state() const
{
    return {m_grid->texts(), m_grid->currentChannel()};
}

void PlanHistory::push(const QString &name, const State &before, const State &after)
{
    if (before.texts != after.texts)
        m_stack->push(new PlanChange(*m_grid, name, before, after));
}

void PlanHistory::recordTyping(int channel, const QString &before)
{
    // Undo and redo rewrite the table themselves.
    if (m_applying)
        return;
    State after = state();
    after.current = channel;
    State previous = after;
    previous.texts[channel] = before;
    push(TypingName, previous, after);
}

void PlanHistory::updateActions()
{
    if (!m_undo || !m_redo)
        return;
    const bool typing = m_grid->holdsTyping();
    m_undo->setEnabled(typing || m_stack->canUndo());
    m_undo->setText(actionText(QStringLiteral("Undo"), typing ? TypingName : m_stack->undoText()));
    m_redo->setEnabled(!typing && m_stack->canRedo());
    m_redo->setText(actionText(QStringLiteral("Redo"), m_stack->redoText()));
}
