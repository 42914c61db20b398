#pragma once

#include <QComboBox>

// The COM port chooser: a drop-down list that asks for its entries to be brought up to date
// each time it opens, and whose list is wide enough for the port descriptions.
class PortChooser : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

Q_SIGNALS:
    void aboutToShowPopup();
};
