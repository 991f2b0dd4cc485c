#pragma once

#include <QString>

// Who raised an event. Handlers that are also called directly act only for their own control.
enum class Sender { MainForm, Timer, TrackTimer, QuickTimer, QuickTask, TimerClear };

// Grey shows a paused countdown.
enum class DisplayColor { Navy, Red, Grey };

// What the countdown may do to the main window. The window implements it on its controls. The
// selections and the two boxes only show the countdown's state: the controller sets them, and reads
// a selection back only in the handler of the user's own click.
class ICountdownView
{
public:
    virtual ~ICountdownView() = default;

    virtual void setDisplayText(const QString& text) = 0;
    virtual void setDisplayColor(DisplayColor color) = 0;

    virtual int trackPosition() const = 0;
    // Clamps to 0..240. A changed value raises the track bar's change notification at once, which
    // runs CountdownController::trackTimerChange with Sender::TrackTimer, nested in this call.
    virtual void setTrackPosition(int position) = 0;
    virtual void setTrackSelStart(int position) = 0;
    virtual void setTrackSelEnd(int position) = 0;

    // The item the user has just chosen, -1 for none. Read by the click handlers only.
    virtual int quickTimerIndex() const = 0;
    virtual int quickTaskIndex() const = 0;
    // Shows index (-1: none) as the selected item; raises no click.
    virtual void selectQuickTimer(int index) = 0;
    virtual void selectQuickTask(int index) = 0;

    // Shows the options of the countdown (or, without one, the user's own); raises no change.
    virtual void setShutdownChecked(bool checked) = 0;
    virtual void setRepeatChecked(bool checked) = 0;

    // The one-second tick. Enabling starts a fresh period.
    virtual bool timerEnabled() const = 0;
    virtual void setTimerEnabled(bool enabled) = 0;
    // The next tick comes in ms milliseconds, the ones after it a second apart; nothing while the
    // tick is disabled.
    virtual void setTickDelay(int ms) = 0;

    virtual bool windowVisible() const = 0;
    // Makes the display the window's focused control without activating the window.
    virtual void makeDisplayFocusedControl() = 0;
    // Gives the display the keyboard focus and activates the window if it is not active.
    virtual void focusDisplay() = 0;

    // The playback status panel of the status bar.
    virtual void setStatusText(const QString& text) = 0;
};
