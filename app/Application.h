#pragma once

#include <QApplication>

#include <exception>

// The application object. An error that escapes an event handler is shown here, in a message box
// with the application's title and the error icon, and the program goes on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The text of an error as the user sees it: "." is appended when the last character comes after
// "." in character order ("Range check error" gives "Range check error.", "Failed!" stays).
QString errorMessageText(const QString& text);

// Shows an error that escaped a handler.
void reportError(const std::exception& error);
