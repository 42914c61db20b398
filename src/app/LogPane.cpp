#include "LogPane.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace {
int logPaneLineCount(const QPlainTextEdit &pane)
{
    const QTextDocument *document = pane.document();
    return document->isEmpty() ? 0 : document->blockCount();
}
} // namespace

void appendToLogPane(QPlainTextEdit &pane, const QString &text)
{
    const int lines = logPaneLineCount(pane);
    if (lines > LogTrimTrigger) {
        // One edit block removes all surplus lines at once.
        QTextCursor cursor(pane.document());
        cursor.beginEditBlock();
        cursor.movePosition(QTextCursor::Start);
        const QTextBlock firstKept = pane.document()->findBlockByNumber(lines - LogTrimmedSize);
        cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.endEditBlock();
    }
    QString paragraphs = text;
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pane.appendPlainText(paragraphs);
}
