#include "FrequencyListDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>

namespace {
struct FileType
{
    QString caption; // what the list of file types shows
    QString filter; // what Qt matches with
};

// Qt takes a filter's patterns from between its parentheses, split at blanks: the captions'
// commas and "*.*" would become patterns that hide .txt files and files without an extension,
// and would be given to typed names as suffixes. Qt gets clean filters; the list shows the
// captions.
const FileType FileTypes[] = {
    {QStringLiteral("Frequency Files (*.frq)"), QStringLiteral("Frequency Files (*.frq)")},
    {QStringLiteral("Text Files (*.txt, *.prn, *.csv)"),
     QStringLiteral("Text Files (*.txt *.prn *.csv)")},
    {QStringLiteral("All Files (*.*)"), QStringLiteral("All Files (*)")},
};

void setFileTypes(QFileDialog &dialog)
{
    QStringList filters;
    for (const FileType &type : FileTypes)
        filters << type.filter;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    if (auto *list = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < list->count(); ++i)
            list->setItemText(i, FileTypes[i].caption);
    }
}

QString runDialog(QWidget *parent, const QString &title, QFileDialog::AcceptMode mode,
                  const QString &currentPath)
{
    QFileDialog dialog(parent, title);
    // Qt's own dialog on every system: the file type captions can be shown only there, and the
    // same dialog everywhere keeps the behaviour testable.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QStringLiteral("frq"));
    setFileTypes(dialog);

    const QFileInfo current(currentPath);
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}
} // namespace

QString askFrequencyListToOpen(QWidget *parent, const QString &currentPath)
{
    return runDialog(parent, QStringLiteral("Open From Frequency List File"),
                     QFileDialog::AcceptOpen, currentPath);
}

QString askFrequencyListToSave(QWidget *parent, const QString &currentPath)
{
    return runDialog(parent, QStringLiteral("Save to Frequency List File"), QFileDialog::AcceptSave,
                     currentPath);
}
