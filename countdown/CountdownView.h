#pragma once

#include <QString>

// Who raised an event. Handlers that are also called directly act only for their own control.
enum class Sender { MainForm, Timer, TrackTimer, QuickTimer, QuickTask, TimerClear };

// Grey shows a paused countdown.
enum class DisplayColor { Navy, Red, Grey };

// What the countdown may do to the main window. The window implements it on its controls.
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

    // Selected items, -1 for none. Clearing a selection raises no click.
    virtual int quickTimerIndex() const = 0;
    virtual void clearQuickTimerSelection() = 0;
    virtual int quickTaskIndex() const = 0;
    virtual void clearQuickTaskSelection() = 0;
    // Selects an item as if the user had chosen it, but raises no click.
    virtual void selectQuickTimer(int index) = 0;
    virtual void selectQuickTask(int index) = 0;

    virtual bool shutdownChecked() const = 0;
    virtual bool repeatChecked() const = 0;
    virtual void setShutdownChecked(bool checked) = 0;
    virtual void setRepeatChecked(bool checked) = 0;

    // The one-second tick. Enabling starts a fresh period.
    virtual bool timerEnabled() const = 0;
    virtual void setTimerEnabled(bool enabled) = 0;

    virtual bool windowVisible() const = 0;
    // Makes the display the window's focused control without activating the window.
    virtual void makeDisplayFocusedControl() = 0;
    // Gives the display the keyboard focus and activates the window if it is not active.
    virtual void focusDisplay() = 0;

    // The playback status panel of the status bar.
    virtual void setStatusText(const QString& text) = 0;
};
