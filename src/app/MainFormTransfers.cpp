// The window's side of a transfer a user can watch, stop and verify: the Verify and Stop
// commands, the progress in the status bar and the marks in the table.
#include "app/ChannelGrid.h"
#include "app/ChannelMarks.h"
#include "app/CommandGuard.h"
#include "app/TransferIndicator.h"
#include "app/uChProg.h"
#include "radio/ReceiverLink.h"
#include "radio/TransferCommands.h"
#include "support/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace {
const QString OptionsSection = QStringLiteral("OPTIONS");
const QString VerifyAfterUploadKey = QStringLiteral("VerifyAfterUpload");
} // namespace

void TQuorvelRadioFreqForm::buildTransferCommands(QMenu *gps)
{
    Verify1 = addCommand(gps, QStringLiteral("&Verify"), QKeySequence(Qt::CTRL | Qt::Key_R),
                         &TQuorvelRadioFreqForm::Verify1Click, QStringLiteral("Verify1"));
    VerifyAfterUpload1 = gps->addAction(QStringLiteral("Verify &after Upload"));
    VerifyAfterUpload1->setObjectName(QStringLiteral("VerifyAfterUpload1"));
    VerifyAfterUpload1->setCheckable(true);
    Stop1 = addCommand(gps, QStringLiteral("&Stop"), QKeySequence(Qt::Key_Escape),
                       &TQuorvelRadioFreqForm::Stop1Click, QStringLiteral("Stop1"));
    Stop1->setEnabled(false);

    m_transferIndicator = new TransferIndicator(Stop1, statusBar());
    statusBar()->addPermanentWidget(m_transferIndicator);
    m_channelMarks = new ChannelMarks(Grid);
    connect(m_link, &ReceiverLink::busyChanged, this, &TQuorvelRadioFreqForm::showTransferRunning);
}

void TQuorvelRadioFreqForm::showTransferRunning(bool running)
{
    Verify1->setEnabled(!running);
    Stop1->setEnabled(running);
    if (running)
        m_transferIndicator->start();
    else
        m_transferIndicator->finish();
}

void TQuorvelRadioFreqForm::showTransferIn(TransferView &view)
{
    view.progress
        = [this](int channel, int count) { m_transferIndicator->setProgress(channel, count); };
    view.markDifferences = [this](const QList<ChannelDifference> &differences) {
        m_channelMarks->markDifferences(differences);
    };
}

void TQuorvelRadioFreqForm::Verify1Click()
{
    runCommand(this, [this] {
        runVerify(*m_link, selectedPortNumber(), UploadPlan(Grid->texts()), transferView());
    });
}

void TQuorvelRadioFreqForm::Stop1Click()
{
    m_link->abort();
}

void TQuorvelRadioFreqForm::readTransferOptions(const TIniFile &ini)
{
    VerifyAfterUpload1->setChecked(ini.ReadInteger(OptionsSection, VerifyAfterUploadKey, 0) != 0);
}

void TQuorvelRadioFreqForm::writeTransferOptions(TIniFile &ini)
{
    // Stored once the user has turned it on, so a user who never does keeps the file as it was.
    const bool on = VerifyAfterUpload1->isChecked();
    if (on || ini.ReadInteger(OptionsSection, VerifyAfterUploadKey, 0) != 0)
        ini.WriteInteger(OptionsSection, VerifyAfterUploadKey, on ? 1 : 0);
}
