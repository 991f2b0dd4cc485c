#pragma once

#include "common/QuickTask.h"

#include <QIcon>

#include <exception>

// What the options dialog edits and calls on the main window.
class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;

    // The dialog's copy of the task list, taken when it opens; the dialog edits it in place. Nobody
    // else sees it until it is saved.
    virtual TQuickTaskList& quickTasks() = 0;
    // Undoes the dialog's edits: the sound settings as the file has them, the copy as the saved list.
    virtual void LoadINI() = 0;
    // OK: writes the settings file with the tasks at the indices in kept (indices into quickTasks(),
    // in list order), sorted by caption. Only once the file is written do they become the task list,
    // and a running quick-task countdown follows its task to its new place, or ends when its task is
    // not among them. Throws AppError when the file cannot be written; then nothing has changed.
    virtual void SaveINI(const QList<int>& kept) = 0;
    // Shows an error that ended a handler of the dialog, as the program shows such errors.
    virtual void showError(const std::exception& error) = 0;
    // Image of the main window's image list (0 plus, 1 minus, 5 open folder).
    virtual QIcon quickTaskImage(int index) const = 0;
};
