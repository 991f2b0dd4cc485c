#include "app/WindowActivation.h"

#include "app/platform/WindowSystem.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Time for the window system to hand the focus over, or to keep it where it is.
constexpr int kSettleMs = 300;

} // namespace

void bringForward(QWidget& window, const QString& activationToken)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // Qt's Wayland plugin passes this token with the next activation request and then drops it.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window.activateWindow();
    QTimer::singleShot(kSettleMs, &window, [w = QPointer<QWidget>(&window)] {
        if (w && w->isVisible() && !w->isActiveWindow())
            askForAttention(*w);
    });
}

void presentDialog(QDialog& dialog)
{
    declareModalDialog(dialog);
    bringForward(dialog);
}
