#include "app/TimerWindow.h"

#include "countdown/TimerList.h"

TimerWindow::TimerWindow(Timer& timer, const TimerList& timers, IAudioLibrary& audio, SoundStage& stage,
                         const Settings& settings)
    : timer(timer), alarmHost(
                        window, timer.countdown(), notifier, [this] { return presenter.caption(); },
                        [this, &timers] { return timers.size() > 1 ? presenter.name() : QString(); }),
      player(audio, alarmHost, &stage), services(player, notifier),
      presenter(window, timer.countdown(), settings, [this] { return player.playStatus(); })
{
    QObject::connect(&notifier, &TNotifier::activated, &window, &TMainForm::raiseWindow);
    timer.countdown().setServices(&services);
    window.attach(presenter);
}
