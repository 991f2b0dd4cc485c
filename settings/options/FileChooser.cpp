#include "settings/options/FileChooser.h"

#include <QFileDialog>

QString FileDialogChooser::chooseFile(QWidget* parent, const FileDialogSetup& setup)
{
    QFileDialog dialog(parent, setup.title, setup.folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(setup.defaultSuffix);
    // Qt separates the patterns of a filter with blanks.
    QString filter = setup.filter;
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    if (open >= 0)
        filter = filter.left(open) + QLatin1Char(' ') + filter.mid(open).replace(QLatin1Char(';'), QLatin1Char(' '));
    dialog.setNameFilter(filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the only one that shows hidden files on request
    dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
