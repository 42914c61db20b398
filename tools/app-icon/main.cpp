#include "app/Logo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

// Draws the launcher icons from the program's logo, so the package ships no artwork of its own.
// Usage: app-icon FOLDER NAME SIZE...; writes FOLDER/SIZExSIZE/apps/NAME.png for each size.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: app-icon FOLDER NAME SIZE...\n", stderr);
        return 2;
    }
    for (const QString &sizeText : arguments.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(sizeText));
            return 2;
        }
        // The logo is wide: it spans the square and sits in its middle, drawn at the icon's size
        // rather than enlarged from the small bitmap.
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        const QSize logoSize = quorvelLogoSize();
        const qreal scale = qreal(size) / logoSize.width();
        QPainter painter(&icon);
        painter.translate(0, (size - logoSize.height() * scale) / 2);
        painter.scale(scale, scale);
        paintQuorvelLogo(painter);
        painter.end();

        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments.at(1)).arg(size);
        const QString path = folder + QLatin1Char('/') + arguments.at(2) + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !icon.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
