#include "ProgramArguments.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

QString planFileArgument(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A plan file to open."));
    // Options are not ours to refuse (a desktop may add its own); only the file counts.
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty() || files.constFirst().isEmpty())
        return QString();
    // The file dialogs start from the current plan's folder: a relative name would move with
    // the working folder.
    return QDir::toNativeSeparators(QFileInfo(files.constFirst()).absoluteFilePath());
}
