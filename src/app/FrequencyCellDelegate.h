/*
 * Gives a view its cell editor and filters that editor's events, so that Esc can reach an enabled
 * menu item first.
 */
#pragma once

#include <QStyledItemDelegate>

// Creates the in-place editor of a frequency cell.
class FrequencyCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
