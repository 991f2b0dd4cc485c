#pragma once

#include <memory>

class QWidget;

// What a window's task-bar button shows of its timer.
enum class TaskbarProgressState {
    None,   // no progress: no countdown, no alarm
    Normal, // counting (green)
    Paused, // held (yellow)
    Error,  // its alarm shows (red)
};

// A top-level window's button in the Windows task bar, filled as a progress bar (ITaskbarList3). The
// button may come later than the window, and again when Explorer restarts: what was last asked is
// shown then. Elsewhere nothing is shown here: the dock's entry is the whole program's
// (desktop/LauncherEntry.h). GUI thread only.
class TaskbarButton
{
public:
    // window must outlive the button.
    explicit TaskbarButton(QWidget& window);
    ~TaskbarButton();
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;

    // Shows state with percent (0 to 100) of the bar filled; percent does not matter for None.
    void show(TaskbarProgressState state, int percent);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
