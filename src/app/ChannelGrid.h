#pragma once

#include "channels/ChannelPlan.h"

#include <QTableWidget>

// The channel table: a fixed label column and one editable frequency column, channel n on
// row n. It is the only store of the channel plan; the commands work on a copy of its texts.
class ChannelGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit ChannelGrid(QWidget *parent = nullptr);

    // Writes the header texts and the 16 channel labels.
    void labelCells();

    // The text the user sees, including one still being typed into the cell editor.
    QString channelText(int channel) const;
    void setChannelText(int channel, const QString &text);
    ChannelTexts texts() const;
    void setTexts(const ChannelTexts &texts);

    int currentChannel() const;
    void setCurrentChannel(int channel);

    // Takes what the user has typed into the open cell editor into the table, so a command
    // that rewrites the texts cannot be overwritten by a late commit of the editor.
    void commitEditor();
    // The editor is always shown on the current cell.
    void showEditor();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
};
