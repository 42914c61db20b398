#include "PortChooser.h"

#include <QAbstractItemView>
#include <QScrollBar>

void PortChooser::showPopup()
{
    Q_EMIT aboutToShowPopup();
    // The chooser itself is narrow; its list shows the entries whole.
    const int listWidth = view()->sizeHintForColumn(0)
        + view()->verticalScrollBar()->sizeHint().width() + 2 * view()->frameWidth();
    view()->setMinimumWidth(qMax(width(), listWidth));
    QComboBox::showPopup();
}
