#pragma once

#include "channels/ChannelPlan.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

class ChannelGrid;
class QAction;

// Undo and redo of every change to the channel plan. A step holds the 16 texts and the current
// channel before and after its change, so one kind of step serves typing, the Edit commands,
// Open and Download alike.
class PlanHistory : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        ChannelTexts texts;
        int current = 0;
    };

    // One change a command makes to the table, named for the menu ("Clear All"). The texts
    // before are taken at the first write, so typing done while a transfer waits stays a step
    // of its own; a change that leaves the texts as they were is no step.
    class Step
    {
    public:
        Step(PlanHistory &history, const QString &name);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

        // Call before each write to the table.
        void begin();

    private:
        PlanHistory &m_history;
        QString m_name;
        bool m_begun = false;
        State m_before;
    };

    explicit PlanHistory(ChannelGrid *grid, QObject *parent = nullptr);

    // Keeps the actions' texts ("Undo Clear All") and enabled states up to date.
    void bindActions(QAction *undo, QAction *redo);

    // Runs `change` on the table as one step named `name`.
    void record(const QString &name, const std::function<void()> &change);

    // Typing not yet taken into its cell is undone first, as in a spreadsheet; there is nothing
    // to redo on top of it.
    void undo();
    void redo();

private:
    State state() const;
    void push(const QString &name, const State &before, const State &after);
    void recordTyping(int channel, const QString &before);
    void updateActions();

    ChannelGrid *m_grid;
    QUndoStack *m_stack; // a child, so it goes only after this object's connections
    bool m_applying = false;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
};
