// File > Export PDF and File > Print: the channel card of the plan in the table.
#include "app/ChannelCard.h"
#include "app/ChannelCardPrint.h"
#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/FileDialogs.h"
#include "app/uChProg.h"
#include "support/uKnownFolders.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

// The rows come from the table and the name from the plan file, so the card can show edits that
// the named file does not hold yet.
ChannelCard TQuorvelRadioFreqForm::channelCard() const
{
    ChannelCard card;
    card.programName = windowTitle();
    card.planName
        = m_planFile.isEmpty() ? QStringLiteral("Unsaved plan") : QFileInfo(m_planFile).fileName();
    card.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    card.rows = channelCardRows(Grid->texts());
    return card;
}

void TQuorvelRadioFreqForm::ExportPdf1Click()
{
    runCommand(this, [this] {
        // Beside the plan, named after it.
        const QString plan = m_planFile.isEmpty() ? SettingsFN : m_planFile;
        const QFileInfo planInfo(plan);
        // completeBaseName() drops only the last extension: "north.v2.frq" suggests
        // "north.v2.pdf". A name such as ".frq" has an empty base name and gets the fixed one.
        const QString suggested = planInfo.absolutePath() + QDir::separator()
            + (planInfo.completeBaseName().isEmpty() ? QStringLiteral("QuorvelRadioFreq")
                                                     : planInfo.completeBaseName())
            + QStringLiteral(".pdf");
        const QString path = askChannelCardToSave(this, suggested);
        if (path.isEmpty())
            return;
        // The card is built only after the dialog is accepted. If building or writing it throws,
        // runCommand shows the error and the status line keeps its text.
        writeChannelCardPdf(path, channelCard());
        Stat(QStringLiteral("Channel card saved to ") + path);
    });
}

void TQuorvelRadioFreqForm::Print1Click()
{
    runCommand(this, [this] {
        const QString printer = printChannelCard(this, channelCard());
        // An empty printer name means there is nothing to report, so the status line stays as it
        // is.
        if (!printer.isEmpty())
            Stat(QStringLiteral("Channel card sent to ") + printer);
    });
}
