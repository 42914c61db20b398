#include "ChannelCardPrint.h"

#include "app/ChannelCard.h"
#include "support/Errors.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

QString printChannelCard(QWidget *parent, const ChannelCard &card)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(card.programName + QStringLiteral(": ") + card.planName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    bool painted = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&card, &painted](QPrinter *target) {
                         QPainter painter;
                         painted = painter.begin(target);
                         if (!painted)
                             return;
                         const QRect page
                             = target->pageLayout().paintRectPixels(target->resolution());
                         paintChannelCard(painter, QRectF(QPointF(0, 0), page.size()), card);
                     });
    if (preview.exec() != QDialog::Accepted)
        return QString();
    // The last painting was the one that printed.
    const QString target
        = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    if (!painted || printer.printerState() == QPrinter::Error)
        throw InputOutputError(QStringLiteral("Cannot print to ") + target);
    return target;
}
