#pragma once

#include "common/QuickTask.h"

#include <QIcon>

#include <exception>

// What the options dialog edits and calls on the main window.
class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;

    // The live task list; the dialog edits it in place.
    virtual TQuickTaskList& quickTasks() = 0;
    // Reloads the settings file and refills the main window's task list.
    virtual void LoadINI() = 0;
    // Sorts the tasks and writes the settings file; throws AppError when it cannot.
    virtual void SaveINI() = 0;
    // The task at index has just been removed from the list.
    virtual void taskRemoved(int index) = 0;
    // Image of the main window's image list (0 plus, 1 minus, 5 open folder).
    virtual QIcon quickTaskImage(int index) const = 0;
    // Shows an error that a handler of the dialog caught, as the program shows every error.
    virtual void reportError(const std::exception& error) = 0;
};
