// The window's side of the serial ports: which device each COM n opens, the chooser's entries,
// the Ports dialog and the Program Several Receivers window.
#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/PortChooser.h"
#include "app/PortsDialog.h"
#include "app/SeveralReceiversWindow.h"
#include "app/uChProg.h"
#include "radio/PortSettings.h"
#include "radio/PortTexts.h"
#include "radio/ReceiverLink.h"
#include "radio/SerialPortList.h"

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
        m_portsDialog->setFindHandlers([this](const QString &text) { Log(text); },
                                       [this](const FleetPort &port) { choosePort(port); });
    }
    // Raised and given the focus also when first shown, so its keys (Esc) reach it at once.
    m_portsDialog->show();
    m_portsDialog->raise();
    m_portsDialog->activateWindow();
}

void TQuorvelRadioFreqForm::choosePort(const FleetPort &port)
{
    runCommand(this, [this, &port] {
        int comNumber = port.comNumbers.value(0, 0);
        const QList<SerialPortDescription> present = m_portLister->ports();
        for (int candidate = 1; comNumber == 0 && candidate <= ComPortCount; ++candidate) {
            // Free: nothing mapped to it, and its own device is not a port that is there.
            const QString own = m_portMap.deviceFor(candidate);
            const bool taken = !m_portMap.mapped(candidate).isEmpty()
                || std::any_of(
                    present.cbegin(), present.cend(),
                    [&own](const SerialPortDescription &p) { return p.isOpenedBy(own); });
            if (taken)
                continue;
            // The stable path stays the same when the adapter goes into another socket.
            const QString device = port.stablePath.isEmpty() ? port.device : port.stablePath;
            writePortMapping(ChProgINIFilename, candidate, device);
            m_portMap.setMapped(candidate, device);
            comNumber = candidate;
        }
        if (comNumber == 0)
            return;
        cbCOM->setCurrentIndex(comNumber - 1);
        refreshPortChooser();
        Stat(QStringLiteral("COM %1 chosen: %2").arg(comNumber).arg(port.name));
    });
}

void TQuorvelRadioFreqForm::SeveralReceivers1Click()
{
    if (!m_severalReceivers) {
        SeveralReceiversHost host;
        host.lister = m_portLister;
        host.settingsFile = ChProgINIFilename;
        host.portMap = [this] { return m_portMap; };
        host.planTexts = [this] { return Grid->texts(); };
        host.planFile = [this] { return m_planFile; };
        host.log = [this](const QString &text) { Log(text); };
        host.choosePort = [this](const FleetPort &port) { choosePort(port); };
        m_severalReceivers = new SeveralReceiversWindow(std::move(host), this);
    } else {
        m_severalReceivers->refresh();
    }
    m_severalReceivers->show();
    m_severalReceivers->raise();
    m_severalReceivers->activateWindow();
}
