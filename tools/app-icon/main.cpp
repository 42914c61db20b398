#include "WindowsIcon.h"
#include "app/Logo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {
// The logo is wide: it spans the square and sits in its middle, drawn at the icon's size rather
// than enlarged from the small bitmap.
QImage drawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    const QSize logoSize = quorvelLogoSize();
    const qreal scale = qreal(size) / logoSize.width();
    QPainter painter(&icon);
    painter.translate(0, (size - logoSize.height() * scale) / 2);
    painter.scale(scale, scale);
    paintQuorvelLogo(painter);
    painter.end();
    return icon;
}

bool writePngs(const QString &folder, const QString &name, const QList<int> &sizes)
{
    for (const int size : sizes) {
        const QString sizeFolder = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString path = sizeFolder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(sizeFolder) || !drawIcon(size).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

bool writeIco(const QString &path, const QList<int> &sizes)
{
    QList<QImage> images;
    for (const int size : sizes)
        images.append(drawIcon(size));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeWindowsIcon(file, images) || !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}
} // namespace

// Draws the program's icons from its logo, so the packages ship no artwork of their own.
// Usage: app-icon FOLDER NAME SIZE...   writes FOLDER/SIZExSIZE/apps/NAME.png for each size
//        app-icon --ico FILE SIZE...    writes one Windows icon with every size
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments();
    const bool ico = arguments.size() > 1 && arguments.at(1) == QStringLiteral("--ico");
    if (ico)
        arguments.removeAt(1);
    const int firstSize = ico ? 2 : 3;
    if (arguments.size() <= firstSize) {
        std::fputs("usage: app-icon FOLDER NAME SIZE... | app-icon --ico FILE SIZE...\n", stderr);
        return 2;
    }
    QList<int> sizes;
    for (const QString &sizeText : arguments.mid(firstSize)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0 || (ico && size > 256)) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(sizeText));
            return 2;
        }
        sizes.append(size);
    }
    const bool written = ico ? writeIco(arguments.at(1), sizes)
                             : writePngs(arguments.at(1), arguments.at(2), sizes);
    return written ? 0 : 1;
}
