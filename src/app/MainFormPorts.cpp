// The window's side of the serial ports: which device each COM n opens, the chooser's entries
// and the Ports dialog.
#include "app/PortChooser.h"
#include "app/PortsDialog.h"
#include "app/uChProg.h"
#include "radio/PortSettings.h"
#include "radio/PortTexts.h"
#include "radio/ReceiverLink.h"

void TQuorvelRadioFreqForm::setSerialPortLister(std::shared_ptr<const SerialPortLister> lister)
{
    m_portLister = std::move(lister);
    m_link->setPortLister(m_portLister);
}

void TQuorvelRadioFreqForm::refreshPortChooser()
{
    const QList<SerialPortDescription> present = m_portLister->ports();
    for (int index = 0; index < cbCOM->count(); ++index)
        cbCOM->setItemText(index, chooserEntryText(index + 1, m_portMap, present));
}

void TQuorvelRadioFreqForm::Ports1Click()
{
    if (!m_portsDialog) {
        m_portsDialog = new PortsDialog(m_portLister, ChProgINIFilename, m_portMap, this);
        m_portsDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_portsDialog, &PortsDialog::mappingChanged, this, [this] {
            m_portMap = m_portsDialog->portMap();
            refreshPortChooser();
        });
    }
    // Raised and given the focus also when first shown, so its keys (Esc) reach it at once.
    m_portsDialog->show();
    m_portsDialog->raise();
    m_portsDialog->activateWindow();
}
