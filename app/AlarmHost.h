#pragma once

#include "sound/SoundHost.h"

#include <functional>

class QDialog;
class QWidget;
class TNotifier;

// Where the sound player shows things: its message boxes and the alarm dialog over the main window,
// with a desktop notification beside the dialog for a window that is buried or hidden in the tray.
class AlarmHost : public ISoundHost
{
public:
    AlarmHost(QWidget& window, TNotifier& notifier);

    // Answers the alarm dialog in tests: called with the open dialog instead of running it.
    void setAlarmDialogRunnerForTesting(std::function<void(QDialog&)> runner) { m_runner = std::move(runner); }

    void showAudioError(const QString& text) override;
    void showVersionErrorAndQuit(const QString& text) override;
    void showAlarmDialog(const QString& content) override;

private:
    QWidget& m_window;
    TNotifier& m_notifier;
    std::function<void(QDialog&)> m_runner;
};
