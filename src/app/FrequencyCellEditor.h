#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

// The in-place editor of a frequency cell. A plain line edit claims Ctrl+Insert (copy) and
// Ctrl+Delete (delete word) for itself; here those keys belong to the Edit menu.
class FrequencyCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent *event) override;
};

class FrequencyCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};
