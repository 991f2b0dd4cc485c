/*
 * Ties one timer's window, sounds, notification and task-bar button to its countdown. The
 * countdown's requests leave through services for player and notifier, while presenter and taskbar
 * are handed the countdown itself.
 */
#include "app/TimerWindow.h"

#include "app/WindowActivation.h"
#include "countdown/TimerList.h"

// Members are built in the header's order: alarmHost comes before presenter, so its callbacks
// capture this and must not run until presenter exists.
TimerWindow::TimerWindow(Timer& timer, const TimerList& timers, IAudioLibrary& audio, SoundStage& stage,
                         const Settings& settings)
    : timer(timer), alarmHost(
                        window, timer.countdown(), notifier, [this] { return presenter.caption(); },
                        [this, &timers] { return timers.size() > 1 ? presenter.name() : QString(); }),
      player(audio, alarmHost, &stage), services(player, notifier),
      presenter(window, timer.countdown(), settings, [this] { return player.playStatus(); }), taskbarButton(window),
      taskbar(timer.countdown(),
              [this](TaskbarProgressState state, int percent) { taskbarButton.show(state, percent); })
{
    // A click on the notification, with the token of the user's click where the server hands one over.
    QObject::connect(&notifier, &TNotifier::activated, &window,
                     [this](const QString& token) { bringForward(window, token); });
    timer.countdown().setServices(&services);
    window.attach(presenter);
}
