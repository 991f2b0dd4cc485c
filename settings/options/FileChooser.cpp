/*
 * Fills a non-native Qt file dialog from the setup, opens it without blocking, and moves the
 * callback into its finished handler, which answers for both accept and cancel.
 */
#include "settings/options/FileChooser.h"

#include <QFileDialog>

void FileDialogChooser::chooseFile(QWidget* parent, const FileDialogSetup& setup, Chosen chosen)
{
    auto* dialog = new QFileDialog(parent, setup.title, setup.folder);
    // Nothing else keeps the dialog, so it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setDefaultSuffix(setup.defaultSuffix);
    // Qt separates the patterns of a filter with blanks.
    QString filter = setup.filter;
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    // "Sound Files(*.wav;*.mp3)" becomes "Sound Files (*.wav *.mp3)". Semicolons before the
    // bracket stay, and a text without a bracket passes unchanged.
    if (open >= 0)
        filter = filter.left(open) + QLatin1Char(' ') + filter.mid(open).replace(QLatin1Char(';'), QLatin1Char(' '));
    dialog->setNameFilter(filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog); // the only one that shows hidden files on request
    dialog->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        chosen(result == QDialog::Accepted && !files.isEmpty() ? files.constFirst() : QString());
    });
    dialog->open();
}
