#pragma once

class QWidget;

// Text editors claim Ctrl+Insert (copy) and Ctrl+Delete (delete word) for themselves; in this
// window those keys belong to the Edit menu, whichever widget has the focus.
void leaveEditMenuKeysToMenu(QWidget *editor);
