#pragma once

#include <QString>

#include <functional>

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
    // Opens the chooser and returns at once; chosen runs later with the full path of an existing file
    // the user chose, or an empty text when cancelled.
    using Chosen = std::function<void(const QString& path)>;
    virtual void chooseFile(QWidget* parent, const FileDialogSetup& setup, Chosen chosen) = 0;
};

// The real file-open dialog, modal to its parent: existing files only, resizable, hidden files shown, nothing added
// to the recent documents.
class FileDialogChooser : public IFileChooser
{
public:
    void chooseFile(QWidget* parent, const FileDialogSetup& setup, Chosen chosen) override;
};
