/*
 * Keeps what the controller writes in plain fields, which the test reads and can also set to play
 * the user. Most setters only store or count; setTrackPosition() alone calls back into the
 * controller, before it returns. Assigning position directly bypasses that notification.
 */
#pragma once

#include "countdown/CountdownController.h"

#include <QStringList>

// The main window as the countdown sees it, with the track bar's one behaviour that matters: a changed
// position raises the change notification at once.
class FakeCountdownView : public ICountdownView
{
public:
    // Not owned. While it is null, position changes are stored without a notification.
    CountdownController* controller = nullptr;

    QString displayText;
    DisplayColor displayColor = DisplayColor::Navy;
    int position = 0;
    int selStart = 0;
    int selEnd = 0;
    int quickTimer = -1;
    int quickTask = -1;
    bool shutdown = false;
    bool repeat = false;
    // Starts enabled, which timerStarts does not count.
    bool timer = true;
    int timerStarts = 0; // each start begins a fresh period
    int tickDelay = 0;   // the last delay asked for the next tick
    bool visible = true;
    int quietFocusCount = 0;
    int focusCount = 0;
    QString statusText;

    void setDisplayText(const QString& text) override { displayText = text; }
    void setDisplayColor(DisplayColor color) override { displayColor = color; }
    int trackPosition() const override { return position; }
    void setTrackPosition(int value) override
    {
        // Clamped before the comparison, so a request beyond the range may change nothing: at
        // position 0, a value of -5 becomes 0 and raises no notification.
        value = qBound(0, value, CountdownController::kTrackMax);
        if (value == position)
            return;
        // Stored before the notification, so the controller reads the new position from inside it;
        // setting the same value again there returns early instead of recursing.
        position = value;
        if (controller)
            controller->trackTimerChange(Sender::TrackTimer);
    }
    void setTrackSelStart(int value) override { selStart = value; }
    void setTrackSelEnd(int value) override { selEnd = value; }
    int quickTimerIndex() const override { return quickTimer; }
    int quickTaskIndex() const override { return quickTask; }
    // Unlike the track bar, selecting an entry from code does not notify the controller.
    void selectQuickTimer(int index) override { quickTimer = index; }
    void selectQuickTask(int index) override { quickTask = index; }
    void setShutdownChecked(bool checked) override { shutdown = checked; }
    void setRepeatChecked(bool checked) override { repeat = checked; }
    bool timerEnabled() const override { return timer; }
    void setTimerEnabled(bool enabled) override
    {
        timer = enabled;
        // Enabling a timer that already runs counts too, as it restarts the period.
        if (enabled)
            ++timerStarts;
    }
    void setTickDelay(int ms) override { tickDelay = ms; }
    bool windowVisible() const override { return visible; }
    // Counted apart from focusDisplay(), so a test can tell which of the two was asked for.
    void makeDisplayFocusedControl() override { ++quietFocusCount; }
    void focusDisplay() override { ++focusCount; }
    void setStatusText(const QString& text) override { statusText = text; }
};
