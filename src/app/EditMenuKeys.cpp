#include "EditMenuKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
class EditMenuKeysFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() == Qt::ControlModifier
                && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete)) {
                // Not taken by the editor, so the menu's shortcut fires.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void leaveEditMenuKeysToMenu(QWidget *editor)
{
    editor->installEventFilter(new EditMenuKeysFilter(editor));
}
