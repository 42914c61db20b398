// Cut, Copy, Paste and Select All: cells go to and come from the clipboard as lines of plain
// text, so a column moves between the table and a spreadsheet. In the cell editor and the log
// pane the same keys act on their own text, as everywhere else.
#include "app/ChannelGrid.h"
#include "app/CommandGuard.h"
#include "app/uChProg.h"
#include "channels/ClipboardText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

void TQuorvelRadioFreqForm::buildClipboardCommands(QMenu *edit)
{
    // "&C" is Clear All's.
    addCommand(edit, QStringLiteral("Cu&t"), QKeySequence::Cut, &TQuorvelRadioFreqForm::Cut1Click,
               QStringLiteral("Cut1"));
    addCommand(edit, QStringLiteral("Co&py"), QKeySequence::Copy,
               &TQuorvelRadioFreqForm::Copy1Click, QStringLiteral("Copy1"));
    addCommand(edit, QStringLiteral("Pa&ste"), QKeySequence::Paste,
               &TQuorvelRadioFreqForm::Paste1Click, QStringLiteral("Paste1"));
    addCommand(edit, QStringLiteral("Select &All"), QKeySequence::SelectAll,
               &TQuorvelRadioFreqForm::SelectAll1Click, QStringLiteral("SelectAll1"));
}

// Returns null when there is no editor, when nothing is selected in it, or when the table's
// selection is not exactly one cell. Callers then act on whole cells, so a selection of several
// cells wins over text marked in the open editor.
QLineEdit *TQuorvelRadioFreqForm::editorWithSelectedText() const
{
    QLineEdit *editor = Grid->currentEditor();
    const bool oneCell = Grid->selectedChannels().size() == 1;
    return oneCell && editor && editor->hasSelectedText() ? editor : nullptr;
}

void TQuorvelRadioFreqForm::copySelectedChannels()
{
    QStringList cellTexts;
    for (int channel : Grid->selectedChannels())
        cellTexts << Grid->channelText(channel);
    const QString text = copiedCellsText(cellTexts);
    auto *cells = new QMimeData;
    // The same text is stored twice: as plain text for other programs, and under the table's own
    // type so that Paste can recognise it.
    cells->setText(text);
    cells->setData(TableCellsMimeType, text.toUtf8());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(cells);
}

void TQuorvelRadioFreqForm::Copy1Click()
{
    if (LogMemo->hasFocus())
        LogMemo->copy();
    else if (QLineEdit *editor = editorWithSelectedText())
        editor->copy();
    else
        copySelectedChannels();
}

void TQuorvelRadioFreqForm::Cut1Click()
{
    if (LogMemo->hasFocus()) {
        LogMemo->cut();
        return;
    }
    if (QLineEdit *editor = editorWithSelectedText()) {
        editor->cut();
        return;
    }
    copySelectedChannels();
    // The cells are already on the clipboard before they are cleared. The lambda holds this list
    // by reference, so editChannels must run it before returning.
    const QList<int> channels = Grid->selectedChannels();
    editChannels(QStringLiteral("Cut"), [&channels](ChannelTexts &texts, int current) {
        for (int channel : channels)
            texts[channel].clear();
        return current;
    });
}

void TQuorvelRadioFreqForm::Paste1Click()
{
    if (LogMemo->hasFocus()) {
        LogMemo->paste();
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    QLineEdit *editor = Grid->currentEditor();
    // Text without a line break goes into the open editor at its cursor; text with one is spread
    // over the cells, even while an editor is open.
    if (editor && !holdsLineBreak(text)) {
        editor->paste();
        return;
    }
    // The table's own cells, when the clipboard still holds what its Copy put there.
    const QMimeData *held = QGuiApplication::clipboard()->mimeData();
    // Both forms must agree: text from another program lacks the table's type or differs from what
    // is stored under it.
    const bool tableCells = held && held->data(TableCellsMimeType) == text.toUtf8();
    // The limit is the number of channels from the current one to the end; on the last index,
    // ChannelCount - 1, it is 1.
    const PastedFrequencies pasted
        = readPastedText(text, ChannelCount - Grid->currentChannel(), tableCells);
    editChannels(QStringLiteral("Paste"), [&pasted](ChannelTexts &texts, int current) {
        for (int line = 0; line < pasted.channelTexts.size(); ++line)
            texts[current + line] = pasted.channelTexts.at(line);
        return current;
    });
    Stat(pasteStatusText(int(pasted.channelTexts.size()), pasted.offered, pasted.linesWithout));
}

void TQuorvelRadioFreqForm::SelectAll1Click()
{
    // The focus decides, as in the other commands: the log pane selects its own text, otherwise
    // the table's cells are selected.
    if (LogMemo->hasFocus())
        LogMemo->selectAll();
    else
        Grid->selectAll();
}
