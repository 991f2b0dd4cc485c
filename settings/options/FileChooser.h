#pragma once

#include <QString>

class QWidget;

// How the options dialog asks for a sound file. Tests answer it without a dialog.
struct FileDialogSetup
{
    QString title;
    QString folder;        // the folder the dialog opens in
    QString defaultSuffix; // without the dot
    QString filter;        // description with its patterns, "Sound Files(*.wav;*.mp3;*.ogg)"
};

class IFileChooser
{
public:
    virtual ~IFileChooser() = default;
    // The full path of an existing file the user chose, or an empty text when cancelled.
    virtual QString chooseFile(QWidget* parent, const FileDialogSetup& setup) = 0;
};

// The real, modal file-open dialog: existing files only, resizable, hidden files shown, nothing added
// to the recent documents.
class FileDialogChooser : public IFileChooser
{
public:
    QString chooseFile(QWidget* parent, const FileDialogSetup& setup) override;
};
