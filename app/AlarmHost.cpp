#include "app/AlarmHost.h"

#include "app/AlarmDialog.h"
#include "app/Dialogs.h"
#include "common/Gettext.h"
#include "countdown/Countdown.h"
#include "desktop/Notifier.h"

#include <QWidget>

#include <cstdlib>

AlarmHost::AlarmHost(QWidget& window, Countdown& countdown, TNotifier& notifier, std::function<QString()> caption,
                     std::function<QString()> name, QObject* parent)
    : QObject(parent), m_window(window), m_countdown(countdown), m_notifier(notifier), m_caption(std::move(caption)),
      m_name(std::move(name))
{
    connect(&m_countdown, &Countdown::alarmShowingChanged, this, &AlarmHost::alarmChanged);
}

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

void AlarmHost::alarmChanged()
{
    if (m_countdown.alarmShowing())
        open();
    else
        close();
}

void AlarmHost::open()
{
    if (m_dialog)
        return;
    const CountdownAlarm alarm = m_countdown.alarm();
    QString content = alarmContentText(alarm.caption);
    if (!alarm.note.isEmpty())
        content += QLatin1Char('\n') + alarm.note;
    const qint64 since = alarm.due.isValid() ? qMax<qint64>(0, alarm.due.msecsTo(m_countdown.wallNow())) : 0;
    auto* dialog = new TAlarmDialog(&m_window, content, since, m_caption ? m_caption() : QString());
    m_dialog = dialog;
    dialog->placeOver(&m_window);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] {
        if (m_dialog == dialog) {
            m_dialog = nullptr;
            m_notifier.withdraw();
        }
        dialog->deleteLater();
        m_countdown.acknowledgeAlarm();
    });
    // Also on the desktop, for a window that is buried or hidden in the tray, for as long as the
    // dialog is open. Away from its window, an untitled alarm is named after its timer.
    QString noted = content;
    if (alarm.caption.isEmpty() && m_name)
        if (const QString name = m_name(); !name.isEmpty()) {
            noted = alarmContentText(name);
            if (!alarm.note.isEmpty())
                noted += QLatin1Char('\n') + alarm.note;
        }
    m_notifier.notify(gnugettext::gettext("Warning"), noted);
    if (m_runner) {
        m_runner(*dialog);
        if (m_dialog == dialog)
            dialog->accept();
        return;
    }
    dialog->open();
}

void AlarmHost::close()
{
    if (m_dialog)
        m_dialog->accept();
    else
        m_notifier.withdraw();
}
