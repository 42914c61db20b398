#include "EditMenuKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

const QAction *menuItemWithKey(const QWidget *widget, const QKeyEvent *key)
{
    const auto *window = qobject_cast<const QMainWindow *>(widget->window());
    const auto *menuBar = window ? qobject_cast<const QMenuBar *>(window->menuWidget()) : nullptr;
    if (!menuBar)
        return nullptr;
    // The keypad's Insert and Delete are the same keys to a shortcut.
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QAction *title : menuBar->actions()) {
        const QMenu *menu = title->menu();
        if (!menu)
            continue;
        for (const QAction *item : menu->actions()) {
            if (item->shortcuts().contains(pressed))
                return item;
        }
    }
    return nullptr;
}

namespace {
class MenuKeysFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            if (menuItemWithKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event))) {
                // Not overridden, so the menu's shortcut fires. The key press itself arrives
                // only when the item is disabled (during a transfer, or Stop without one): it is
                // spent, so neither
                // the widget's own binding nor a parent's acts on it.
                event->setAccepted(event->type() == QEvent::KeyPress);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void leaveMenuKeysToMenu(QWidget *widget)
{
    widget->installEventFilter(new MenuKeysFilter(widget));
}
