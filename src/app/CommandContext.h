#pragma once

#include <QString>

#include <functional>

class ChannelGrid;
class PlanHistory;
class QWidget;

// What every group of the window's commands works on.
struct CommandContext
{
    QWidget *window = nullptr; // the parent of the commands' dialogs and message boxes
    ChannelGrid *grid = nullptr;
    PlanHistory *history = nullptr;
    std::function<void(const QString &text)> stat; // the status line
    std::function<void(const QString &text)> log; // the Log tab
};
