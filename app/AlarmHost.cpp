#include "app/AlarmHost.h"

#include "app/Dialogs.h"
#include "common/Gettext.h"
#include "desktop/Notifier.h"
#include "sound/AlarmDialog.h"

#include <QWidget>

#include <cstdlib>

AlarmHost::AlarmHost(QWidget& window, TNotifier& notifier) : m_window(window), m_notifier(notifier) {}

AlarmHost::~AlarmHost()
{
    delete m_dialog.data();
}

QDialog* AlarmHost::alarmDialog() const
{
    return m_dialog.data();
}

void AlarmHost::showAudioError(const QString& text)
{
    Dialogs::showMessage(&m_window, {QString(), text, Dialogs::Icon::None});
}

void AlarmHost::showVersionErrorAndQuit(const QString& text)
{
    // Each later sound tries audio again and finds the same library: one box is enough.
    if (m_quitting)
        return;
    m_quitting = true;
    Dialogs::showMessage(nullptr, {QString(), text, Dialogs::Icon::Error}, [] { std::exit(0); });
}

void AlarmHost::openAlarmDialog(const QString& content, qint64 sinceMs, std::function<void()> closed)
{
    auto* dialog = new TAlarmDialog(&m_window, content, sinceMs);
    m_dialog = dialog;
    dialog->placeOver(&m_window);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, closed = std::move(closed)] {
        if (m_dialog == dialog) {
            m_dialog = nullptr;
            m_notifier.withdraw();
        }
        dialog->deleteLater();
        closed();
    });
    // Also on the desktop, for a window that is buried or hidden in the tray, for as long as the
    // dialog is open.
    m_notifier.notify(gnugettext::gettext("Warning"), content);
    if (m_runner) {
        m_runner(*dialog);
        if (m_dialog == dialog)
            dialog->accept();
        return;
    }
    dialog->open();
}

void AlarmHost::closeAlarmDialog()
{
    if (m_dialog)
        m_dialog->accept();
}
