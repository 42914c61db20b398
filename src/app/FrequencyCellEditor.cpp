/*
 * Creates the table's cell editors and makes them give up two Ctrl keys that a line edit would
 * claim.
 */
#include "FrequencyCellEditor.h"

#include <QKeyEvent>

bool FrequencyCellEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool menuKey = key->modifiers() == Qt::ControlModifier
            && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete);
        if (menuKey) {
            // Left unaccepted, the override lets Qt try the menu's shortcut; returning true keeps
            // QLineEdit from accepting it.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

QWidget *FrequencyCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *editor = new FrequencyCellEditor(parent);
    editor->setFrame(false);
    return editor;
}
