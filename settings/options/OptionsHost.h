#pragma once

#include <QIcon>

#include <exception>

// What the options dialog needs from the program around it.
class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;

    // Shows an error that ended a handler of the dialog, as the program shows such errors.
    virtual void showError(const std::exception& error) = 0;
    // Image of the main window's image list (0 plus, 1 minus, 5 open folder).
    virtual QIcon quickTaskImage(int index) const = 0;
};
