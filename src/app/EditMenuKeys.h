#pragma once

class QAction;
class QKeyEvent;
class QWidget;

// Text editors bind keys of their own (Ctrl+Insert copies, Ctrl+Delete deletes a word; with X11
// bindings Ctrl+U deletes the line and Ctrl+D a character). In this window a key that a menu
// item holds belongs to that item, whichever widget has the focus: `widget` leaves every key of
// its window's menus to the menus.
void leaveMenuKeysToMenu(QWidget *widget);

// The item of `widget`'s window menus that holds the key pressed, or none.
const QAction *menuItemWithKey(const QWidget *widget, const QKeyEvent *key);
