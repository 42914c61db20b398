#include "FrequencyCellDelegate.h"

#include "app/EditMenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

QWidget *FrequencyCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    leaveMenuKeysToMenu(editor);
    return editor;
}

bool FrequencyCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Esc cancels the edit, unless a menu item takes it now (Stop, while a transfer runs); the
    // view would otherwise claim Esc for the editor before the menu sees it.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const auto *editor = qobject_cast<QWidget *>(object);
        if (editor && key->matches(QKeySequence::Cancel)) {
            const QAction *item = menuItemWithKey(editor, key);
            if (item && item->isEnabled())
                return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
