#include "app/Application.h"

#include "app/Dialogs.h"
#include "common/ProgramTitle.h"

namespace {

// Settles the platform's choices that must be made before the application object exists; returns
// argc for the base class.
int& beforeApplication(int& argc)
{
    // On X11 each window's repaint goes to the server through shared memory by default, and every
    // such repaint is answered with a completion event that wakes the program once more. The window
    // repaints a few glyphs a second, which the socket carries as cheaply and with no answer: a
    // counting window wakes about a third less often, twenty windows less than half as often.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(beforeApplication(argc), argv) {}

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
                         {programTitle(), errorMessageText(QString::fromUtf8(error.what())), Dialogs::Icon::Error});
}
