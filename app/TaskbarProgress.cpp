/*
 * Turns a countdown's signals into a state and a percentage, and passes the pair to a callback
 * when either differs from the pair kept last.
 */
#include "app/TaskbarProgress.h"

#include "countdown/Countdown.h"
#include "countdown/Progress.h"

TaskbarProgress::TaskbarProgress(const Countdown& countdown, Show show, QObject* parent)
    : QObject(parent), m_countdown(countdown), m_show(std::move(show))
{
    for (auto changed : {&Countdown::stateChanged, &Countdown::secondsLeftChanged, &Countdown::lengthChanged,
                         &Countdown::alarmShowingChanged})
        connect(&m_countdown, changed, this, &TaskbarProgress::update);
    // An idle countdown with no alarm gives None and 0, the initial values, so this first call
    // then reports nothing.
    update();
}

void TaskbarProgress::update()
{
    TaskbarProgressState state = TaskbarProgressState::None;
    int percent = 0;
    // The alarm is what the user must see, also while a repeat counts on.
    if (m_countdown.alarmShowing()) {
        state = TaskbarProgressState::Error;
        percent = 100;
    } else if (m_countdown.state() != CountdownState::Idle) {
        state =
            m_countdown.state() == CountdownState::Paused ? TaskbarProgressState::Paused : TaskbarProgressState::Normal;
        percent = elapsedPercent(m_countdown);
    }
    if (state == m_state && percent == m_percent)
        return;
    // Stored before the callback runs, so an update() made from inside it compares with the new
    // pair.
    m_state = state;
    m_percent = percent;
    if (m_show)
        m_show(state, percent);
}
