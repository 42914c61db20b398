#include "FrequencyListDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace {
const QString TextFilesFilter = QStringLiteral("Text Files (*.txt, *.prn, *.csv)");

QStringList fileTypeFilters()
{
    return {QStringLiteral("Frequency Files (*.frq)"), TextFilesFilter,
            QStringLiteral("All Files (*.*)")};
}

// Qt splits a filter's patterns at blanks, so the commas of the text filter's caption would
// become part of its patterns and hide every .txt, .prn and .csv file. Keep the caption and
// put the patterns it means on the dialog's file model.
void fixTextFilesPatterns(QFileDialog &dialog)
{
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
            if (filter != TextFilesFilter)
                return;
            if (auto *model = dialog.findChild<QFileSystemModel *>())
                model->setNameFilters(
                    {QStringLiteral("*.txt"), QStringLiteral("*.prn"), QStringLiteral("*.csv")});
        });
}

QString runDialog(QWidget *parent, const QString &title, QFileDialog::AcceptMode mode,
                  const QString &currentPath)
{
    QFileDialog dialog(parent, title);
    // Qt's own dialog on every system: the native ones mangle the text filter the same way,
    // and the same dialog everywhere keeps the behaviour testable.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("frq"));
    dialog.setNameFilters(fileTypeFilters());
    dialog.selectNameFilter(fileTypeFilters().constFirst());
    fixTextFilesPatterns(dialog);

    const QFileInfo current(currentPath);
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
} // namespace

QString AskFrequencyListToOpen(QWidget *parent, const QString &currentPath)
{
    return runDialog(parent, QStringLiteral("Open From Frequency List File"),
                     QFileDialog::AcceptOpen, currentPath);
}

QString AskFrequencyListToSave(QWidget *parent, const QString &currentPath)
{
    return runDialog(parent, QStringLiteral("Save to Frequency List File"), QFileDialog::AcceptSave,
                     currentPath);
}
