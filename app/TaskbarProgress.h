#pragma once

#include "app/platform/TaskbarButton.h"

#include <QObject>

#include <functional>

class Countdown;

// What a timer window's task-bar button shows of its countdown: the part that has passed while it
// counts (normal) or is held (paused), a full red bar while its alarm shows, nothing otherwise. The
// button is told only of a change, and the part passed only at whole percentages, with the countdown's
// own signals: no wake-up of its own.
class TaskbarProgress : public QObject
{
    Q_OBJECT
public:
    // Where what is shown goes: a TaskbarButton's show(), or a test's.
    using Show = std::function<void(TaskbarProgressState state, int percent)>;

    // Follows countdown from now on, and shows it as it stands.
    TaskbarProgress(const Countdown& countdown, Show show, QObject* parent = nullptr);

    TaskbarProgressState state() const { return m_state; }
    int percent() const { return m_percent; }

private:
    void update();

    const Countdown& m_countdown;
    Show m_show;
    TaskbarProgressState m_state = TaskbarProgressState::None;
    int m_percent = 0;
};
