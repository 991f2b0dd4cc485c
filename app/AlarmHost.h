#pragma once

#include "sound/SoundHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Countdown;
class QDialog;
class QWidget;
class TAlarmDialog;
class TNotifier;

// Where one timer's alarm shows, for as long as its countdown says it does: the alarm dialog over the
// timer's window, with a desktop notification beside it for a window that is buried or hidden in the
// tray. Answering the dialog acknowledges the alarm, or snoozes it; the notification's "Snooze" and
// "Stop" do what the dialog's buttons do, and close it, and activating the notification brings the
// window forward with its dialog. An alarm that ends otherwise (a clear, a command) closes the dialog
// and withdraws the notification; a new line of the alarm's note (its sound silenced) shows in the
// open dialog. Also the boxes in which the timer's sound player
// reports what goes wrong. Nothing here waits for the user: the boxes and the dialog are opened and
// answered through their signals.
class AlarmHost : public QObject, public ISoundHost
{
    Q_OBJECT
public:
    // caption gives the timer's window title without the time left, which the dialog takes; name the
    // timer's name while other timers are open (else empty), which an untitled alarm's notification
    // takes, so that it says which timer rang.
    AlarmHost(QWidget& window, Countdown& countdown, TNotifier& notifier, std::function<QString()> caption,
              std::function<QString()> name, QObject* parent = nullptr);
    ~AlarmHost() override;

    // Answers the alarm dialog in tests: called with the dialog instead of showing it, as soon as it
    // opens; a dialog still open when the runner returns is then closed with OK.
    void setAlarmDialogRunnerForTesting(std::function<void(QDialog&)> runner) { m_runner = std::move(runner); }
    // The alarm dialog that is open, or null.
    QDialog* alarmDialog() const;

    void showAudioError(const QString& text) override;
    void showVersionErrorAndQuit(const QString& text) override;

private:
    void alarmShowingChanged();
    void open();
    void close();
    // The dialog's content for the showing alarm: its caption (or name) and note.
    QString content(const QString& caption) const;
    // A button of the notification, as the dialog's button of that name.
    void notificationAction(const QString& key);
    void answered(int result);

    QWidget& m_window;
    Countdown& m_countdown;
    TNotifier& m_notifier;
    std::function<QString()> m_caption;
    std::function<QString()> m_name;
    std::function<void(QDialog&)> m_runner;
    QPointer<TAlarmDialog> m_dialog;
    bool m_quitting = false; // the wrong-library box is open: the program ends when it is dismissed
};
