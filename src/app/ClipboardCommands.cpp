#include "app/ClipboardCommands.h"

#include "app/ChannelEditCommands.h"
#include "app/ChannelGrid.h"
#include "channels/ClipboardText.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

ClipboardCommands::ClipboardCommands(CommandContext context, QPlainTextEdit *logPane,
                                     ChannelEditCommands &edits)
    : m_context(std::move(context))
    , m_logPane(logPane)
    , m_edits(edits)
{
}

QLineEdit *ClipboardCommands::editorWithSelectedText() const
{
    QLineEdit *editor = m_context.grid->currentEditor();
    const bool oneCell = m_context.grid->selectedChannels().size() == 1;
    return oneCell && editor && editor->hasSelectedText() ? editor : nullptr;
}

void ClipboardCommands::copySelectedChannels()
{
    QStringList cellTexts;
    for (int channel : m_context.grid->selectedChannels())
        cellTexts << m_context.grid->channelText(channel);
    const QString text = copiedCellsText(cellTexts);
    auto *cells = new QMimeData;
    cells->setText(text);
    cells->setData(TableCellsMimeType, text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(cells);
}

void ClipboardCommands::copy()
{
    if (m_logPane->hasFocus())
        m_logPane->copy();
    else if (QLineEdit *editor = editorWithSelectedText())
        editor->copy();
    else
        copySelectedChannels();
}

void ClipboardCommands::cut()
{
    if (m_logPane->hasFocus()) {
        m_logPane->cut();
        return;
    }
    if (QLineEdit *editor = editorWithSelectedText()) {
        editor->cut();
        return;
    }
    copySelectedChannels();
    const QList<int> channels = m_context.grid->selectedChannels();
    m_edits.edit(QStringLiteral("Cut"), [&channels](ChannelTexts &texts, int current) {
        for (int channel : channels)
            texts[channel].clear();
        return current;
    });
}

void ClipboardCommands::paste()
{
    if (m_logPane->hasFocus()) {
        m_logPane->paste();
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    QLineEdit *editor = m_context.grid->currentEditor();
    if (editor && !holdsLineBreak(text)) {
        editor->paste();
        return;
    }
    // The table's own cells, when the clipboard still holds what its Copy put there.
    const QMimeData *held = QGuiApplication::clipboard()->mimeData();
    const bool tableCells = held && held->data(TableCellsMimeType) == text.toUtf8();
    const PastedFrequencies pasted
        = readPastedText(text, ChannelCount - m_context.grid->currentChannel(), tableCells);
    m_edits.edit(QStringLiteral("Paste"), [&pasted](ChannelTexts &texts, int current) {
        for (int line = 0; line < pasted.channelTexts.size(); ++line)
            texts[current + line] = pasted.channelTexts.at(line);
        return current;
    });
    m_context.stat(
        pasteStatusText(int(pasted.channelTexts.size()), pasted.offered, pasted.linesWithout));
}

void ClipboardCommands::selectAll()
{
    if (m_logPane->hasFocus())
        m_logPane->selectAll();
    else
        m_context.grid->selectAll();
}
