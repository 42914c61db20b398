#include "FrequencyCellDelegate.h"

#include "app/EditMenuKeys.h"

#include <QLineEdit>

QWidget *FrequencyCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    leaveMenuKeysToMenu(editor);
    return editor;
}
