#include "ChannelCard.h"

#include "channels/FrequencyCode.h"
#include "channels/UploadPlan.h"
#include "support/Errors.h"
#include "support/OutputFile.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace {
// Column widths as parts of the card's width.
constexpr double ChannelWidth = 0.12;
constexpr double FrequencyWidth = 0.18;
constexpr double MarkWidth = 0.04;

QFont cardFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
} // namespace

QList<ChannelCardRow> channelCardRows(const ChannelTexts &texts)
{
    const UploadPlan plan(texts);
    QList<ChannelCardRow> rows;
    for (int channel = 0; channel < ChannelCount; ++channel) {
        const PlannedChannel &planned = plan.channel(channel);
        ChannelCardRow row;
        row.channel = channelLabel(channel).trimmed();
        if (planned.isSent())
            row.frequency = frequencyText(codeToFrequency(*planned.check.code));
        row.note = plan.note(channel);
        rows << row;
    }
    return rows;
}

void paintChannelCard(QPainter &painter, const QRectF &area, const ChannelCard &card)
{
    painter.save();
    const double width = area.width();
    double y = area.top();
    // A long plan name or caption wraps instead of running off the page.
    auto line = [&painter, &y, &area](const QFont &font, const QString &text) {
        painter.setFont(font);
        const QRectF room(area.left(), y, area.width(), area.bottom() - y);
        QRectF used;
        painter.drawText(room, Qt::AlignLeft | Qt::TextWordWrap, text, &used);
        y += used.height() + painter.fontMetrics().height() * 0.3;
    };
    line(cardFont(14, true), card.programName);
    line(cardFont(11), QStringLiteral("Plan: ") + card.planName);
    line(cardFont(11), QStringLiteral("Date: ") + card.date);
    y += painter.fontMetrics().height();

    const QFont tableFont = cardFont(11);
    const QFont noteFont = cardFont(9);
    painter.setFont(tableFont);
    const double rowHeight = painter.fontMetrics().height() * 2.2;
    const double channelX = area.left();
    const double frequencyX = channelX + width * ChannelWidth;
    const double markX = frequencyX + width * FrequencyWidth;
    const double noteX = markX + width * MarkWidth;
    auto cell
        = [&painter, &y, rowHeight](double left, double right, const QString &text, int flags) {
              painter.drawText(QRectF(left, y, right - left, rowHeight),
                               flags | Qt::AlignVCenter | Qt::TextWordWrap, text);
          };
    const double gap = width * 0.01;
    auto row = [&](const QString &channel, const QString &frequency, const QString &mark,
                   const QString &note) {
        painter.setFont(tableFont);
        cell(channelX + gap, frequencyX, channel, Qt::AlignLeft);
        cell(frequencyX, markX - gap, frequency, Qt::AlignRight);
        cell(markX, noteX, mark, Qt::AlignHCenter);
        painter.setFont(noteFont);
        cell(noteX + gap, area.right() - gap, note, Qt::AlignLeft);
        y += rowHeight;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    };
    painter.setFont(tableFont);
    QFont headerFont = tableFont;
    headerFont.setBold(true);
    painter.setFont(headerFont);
    cell(channelX + gap, frequencyX, QStringLiteral("Channel"), Qt::AlignLeft);
    cell(frequencyX, markX - gap, QStringLiteral("MHz"), Qt::AlignRight);
    cell(noteX + gap, area.right() - gap, QStringLiteral("Note"), Qt::AlignLeft);
    y += rowHeight;
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    for (const ChannelCardRow &cardRow : card.rows)
        row(cardRow.channel, cardRow.frequency,
            cardRow.note.isEmpty() ? QString() : QStringLiteral("*"), cardRow.note);
    painter.restore();
}

void writeChannelCardPdf(const QString &path, const ChannelCard &card)
{
    // Made whole in memory first: QPdfWriter reports no failure of its own, and the card the user
    // chose to replace must stay until the new one is complete.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(card.programName + QStringLiteral(": ") + card.planName);
        writer.setCreator(card.programName);
        writer.setResolution(300);
        QPainter painter;
        if (!painter.begin(&writer))
            throw InputOutputError(QStringLiteral("Cannot create channel card \"%1\": the PDF "
                                                  "could not be drawn")
                                       .arg(QDir::toNativeSeparators(path)));
        const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
        paintChannelCard(painter, QRectF(QPointF(0, 0), page.size()), card);
    }
    writeOutputFile(path, pdf.data(), QStringLiteral("channel card"));
}
