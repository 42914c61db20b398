#include "ClipboardText.h"

#include "channels/ChannelPlan.h"
#include "support/uUtility.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
QStringList fieldsOf(const QString &line)
{
    QString separators = QStringLiteral("\t;");
    if (QLocale().decimalPoint() != QStringLiteral(","))
        separators += QLatin1Char(',');
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // A doubled quote inside quotes stands for one quote, as in CSV.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = !quoted;
        } else if (!quoted && separators.contains(c)) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

QString linesText(int count)
{
    return count == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(count);
}
} // namespace

PastedFrequencies readPastedText(const QString &text)
{
    // An empty clipboard holds no line at all, not one empty line.
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // The break after the last line ends it; it opens no empty line.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    PastedFrequencies result;
    for (const QString &line : std::as_const(lines)) {
        bool found = false;
        for (const QString &field : fieldsOf(line)) {
            const QString cellText = trimControls(field);
            if (isValidFrequency(frequencyValue(cellText))) {
                result.frequencies << cellText;
                found = true;
                break;
            }
        }
        if (!found)
            ++result.linesWithout;
    }
    return result;
}

bool holdsLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString copiedCellsText(const QStringList &cellTexts)
{
    if (cellTexts.size() == 1)
        return cellTexts.constFirst();
    QString text;
    for (const QString &cellText : cellTexts)
        text += cellText + QLatin1Char('\n');
    return text;
}

QString pasteStatusText(int pasted, int offered, int linesWithout)
{
    QString text = pasted < offered ? QStringLiteral("Pasted %1 of %2: the table holds %3 channels")
                                          .arg(pasted)
                                          .arg(linesText(offered))
                                          .arg(ChannelCount)
                                    : QStringLiteral("Pasted ") + linesText(pasted);
    if (linesWithout > 0)
        text += QStringLiteral("; ") + linesText(linesWithout)
            + QStringLiteral(" held no frequency");
    return text + QLatin1Char('.');
}
