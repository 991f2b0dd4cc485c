#include "app/AlarmHost.h"

#include "app/Dialogs.h"
#include "common/Gettext.h"
#include "desktop/Notifier.h"
#include "sound/AlarmDialog.h"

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
    m_notifier.notify(gnugettext::gettext("Warning"), content);
    if (m_runner)
        m_runner(dialog);
    else
        dialog.exec();
}
