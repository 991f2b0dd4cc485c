#include "app/AlarmHost.h"

#include "app/Dialogs.h"
#include "common/Gettext.h"
#include "desktop/Notifier.h"
#include "sound/AlarmDialog.h"

#include <QScopeGuard>
#include <QWidget>

#include <cstdlib>

AlarmHost::AlarmHost(QWidget& window, TNotifier& notifier) : m_window(window), m_notifier(notifier) {}

void AlarmHost::showAudioError(const QString& text)
{
    Dialogs::showMessage(&m_window, {QString(), text, Dialogs::Icon::None});
}

void AlarmHost::showVersionErrorAndQuit(const QString& text)
{
    Dialogs::showMessage(nullptr, {QString(), text, Dialogs::Icon::Error});
    std::exit(0);
}

void AlarmHost::showAlarmDialog(const QString& content)
{
    TAlarmDialog dialog(&m_window, content);
    dialog.placeOver(&m_window);
    // Also on the desktop, for a window that is buried or hidden in the tray, for as long as the
    // dialog is open.
    m_notifier.notify(gnugettext::gettext("Warning"), content);
    const auto withdraw = qScopeGuard([this] { m_notifier.withdraw(); });
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
}
