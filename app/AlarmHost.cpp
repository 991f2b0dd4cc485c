/*
 * Shows a countdown's alarm as a dialog plus a desktop notification, and hands the user's answer
 * back to the countdown. A change of the countdown's showing state leads to open() or close().
 * However the dialog finishes, by its buttons, the notification or close(), its finished handler
 * withdraws the notification and calls answered(), which snoozes or acknowledges. m_dialog marks
 * the dialog that is open and is cleared before that answer goes out.
 */
#include "app/AlarmHost.h"

#include "app/AlarmDialog.h"
#include "app/Dialogs.h"
#include "app/WindowActivation.h"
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
    connect(&m_countdown, &Countdown::alarmShowingChanged, this, &AlarmHost::alarmShowingChanged);
    connect(&m_countdown, &Countdown::alarmChanged, this, [this] {
        if (m_dialog && m_countdown.alarmShowing())
            m_dialog->setContent(content(m_countdown.alarm().caption));
    });
    connect(&m_notifier, &TNotifier::actionInvoked, this, &AlarmHost::notificationAction);
    // After the window has come forward, so that the dialog stands over it.
    connect(
        &m_notifier, &TNotifier::activated, this,
        [this] {
            if (!m_dialog)
                return;
            m_dialog->show();
            m_dialog->raise();
            m_dialog->activateWindow();
        },
        Qt::QueuedConnection);
}

AlarmHost::~AlarmHost()
{
    // The window is the dialog's parent and could keep it alive after this object, while its
    // finished handler calls back in here. Deleting it emits no finished, so the countdown gets no
    // answer.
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

void AlarmHost::alarmShowingChanged()
{
    if (m_countdown.alarmShowing())
        open();
    else
        close();
}

QString AlarmHost::content(const QString& caption) const
{
    const CountdownAlarm alarm = m_countdown.alarm();
    QString text = alarmContentText(caption);
    // Caption "Tea" with note "Muted" gives "Tea Timer Expires!", then "Muted" on a second line.
    if (!alarm.note.isEmpty())
        text += QLatin1Char('\n') + alarm.note;
    return text;
}

void AlarmHost::notificationAction(const QString& key)
{
    // Dialog results are 0 or more (Rejected 0, Accepted 1, kSnoozed 2), so -1 can stand for a key
    // that is ignored.
    const int result = key == QLatin1String("snooze") ? TAlarmDialog::kSnoozed
                       : key == QLatin1String("stop") ? int(QDialog::Accepted)
                                                      : -1;
    if (result < 0)
        return;
    if (m_dialog)
        m_dialog->done(result); // as its button: the dialog closes and answers
    else if (m_countdown.alarmShowing())
        answered(result);
}

void AlarmHost::answered(int result)
{
    // Everything but kSnoozed acknowledges, including the Rejected that Escape gives.
    if (result == TAlarmDialog::kSnoozed)
        m_countdown.snooze();
    else
        m_countdown.acknowledgeAlarm();
}

void AlarmHost::open()
{
    if (m_dialog)
        return;
    const CountdownAlarm alarm = m_countdown.alarm();
    // An alarm due at 12:00:00 and opened at 12:00:05 starts its footer at 5000 ms. A due time
    // still ahead of the wall clock would give a negative span and counts as 0.
    const qint64 since = alarm.due.isValid() ? qMax<qint64>(0, alarm.due.msecsTo(m_countdown.wallNow())) : 0;
    const QString text = content(alarm.caption);
    auto* dialog = new TAlarmDialog(&m_window, text, since, m_caption ? m_caption() : QString());
    m_dialog = dialog;
    dialog->placeOver(&m_window);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog](int result) {
        if (m_dialog == dialog) {
            // Cleared before answered(), so that if the answer changes the showing state at once,
            // close() finds no dialog to accept twice and open() is not turned away.
            m_dialog = nullptr;
            m_notifier.withdraw();
        }
        // The dialog is still emitting finished here, so it must not be deleted on the spot.
        dialog->deleteLater();
        answered(result);
    });
    // Also on the desktop, for a window that is buried or hidden in the tray, for as long as the
    // dialog is open. Away from its window, an untitled alarm is named after its timer.
    QString noted = text;
    if (alarm.caption.isEmpty() && m_name)
        if (const QString name = m_name(); !name.isEmpty())
            noted = content(name);
    m_notifier.notify(gnugettext::gettext("Warning"), noted,
                      {{QStringLiteral("snooze"), gnugettext::gettext("Snooze")},
                       {QStringLiteral("stop"), gnugettext::gettext("Stop")}});
    if (m_runner) {
        m_runner(*dialog);
        // Still equal only if the runner left the dialog unfinished, since the finished handler
        // clears m_dialog.
        if (m_dialog == dialog)
            dialog->accept();
        return;
    }
    dialog->open();
    presentDialog(*dialog);
}

void AlarmHost::close()
{
    if (m_dialog)
        m_dialog->accept();
    else
        m_notifier.withdraw();
}
