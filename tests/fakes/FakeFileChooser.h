#pragma once

#include "settings/options/FileChooser.h"

#include <QList>

// Answers the file dialog with a prepared path (empty: cancelled) and keeps what it was asked.
class FakeFileChooser : public IFileChooser
{
public:
    QString answer;
    QList<FileDialogSetup> asked;

    void chooseFile(QWidget*, const FileDialogSetup& setup, Chosen chosen) override
    {
        asked << setup;
        chosen(answer);
    }
};
