#include "app/Application.h"

#include "app/Dialogs.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error);
    }
    return false;
}

QString errorMessageText(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void reportError(const std::exception& error)
{
    Dialogs::showMessage(QApplication::activeWindow(),
                         {QGuiApplication::applicationDisplayName(), errorMessageText(QString::fromUtf8(error.what())),
                          Dialogs::Icon::Error});
}
