/*
 * Wires one timer's parts together. Members are built in the header's order, so each constructor
 * receives only parts that already exist.
 */
#include "app/Timer.h"

Timer::Timer(int number, IAudioLibrary& audio, SoundStage& stage, TickHub& hub, const ICountdownClock& clock,
             const TQuickTaskList& tasks)
    : alarmHost(window, notifier), player(audio, alarmHost, channels, &stage), services(player, notifier),
      view(window, hub), controller(view, services, clock, tasks, channels), m_number(number)
{
    QObject::connect(&notifier, &TNotifier::activated, &window, &TMainForm::raiseWindow);
    player.setAlarmClosedHandler([this] { controller.alarmAcknowledged(); });
    // The controller takes the view in its constructor, so the view can learn of the controller
    // only afterwards.
    view.attach(controller);
    window.attach(controller);
}
