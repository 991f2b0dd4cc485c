#pragma once

#include "sound/SoundHost.h"

#include <QPointer>

#include <functional>

class QDialog;
class QWidget;
class TAlarmDialog;
class TNotifier;

// Where the sound player shows things: its message boxes and the alarm dialog over the main window,
// with a desktop notification beside the dialog for a window that is buried or hidden in the tray.
// Nothing here waits for the user: every box and the dialog are opened and answered through their
// signals.
class AlarmHost : public ISoundHost
{
public:
    AlarmHost(QWidget& window, TNotifier& notifier);
    ~AlarmHost() override;

    // Answers the alarm dialog in tests: called with the dialog instead of showing it, as soon as it
    // opens; a dialog still open when the runner returns is then closed with OK.
    void setAlarmDialogRunnerForTesting(std::function<void(QDialog&)> runner) { m_runner = std::move(runner); }
    // The alarm dialog that is open, or null.
    QDialog* alarmDialog() const;

    void showAudioError(const QString& text) override;
    void showVersionErrorAndQuit(const QString& text) override;
    void openAlarmDialog(const QString& content, qint64 sinceMs, std::function<void()> closed) override;
    void closeAlarmDialog() override;

private:
    QWidget& m_window;
    TNotifier& m_notifier;
    std::function<void(QDialog&)> m_runner;
    QPointer<TAlarmDialog> m_dialog;
    bool m_quitting = false; // the wrong-library box is open: the program ends when it is dismissed
};
