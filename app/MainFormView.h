#pragma once

#include "countdown/CountdownController.h"
#include "countdown/CountdownView.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class TMainForm;
class TickHub;

// The countdown's view of the main window: the display, the track bar, the selections, the two
// boxes, the status bar and the tick. It also shows the countdown's state where users look: the
// time left in the window title, "Paused" or the end time in the status bar's first panel.
//
// For assistive technology the display's name says what its time is ("Time of day", "Time left"),
// and the display and the first panel announce their text once at each change of state (start,
// pause, resume, alarm, clear), never at a mere new second.
//
// The tick: the program's one tick (TickHub) fires for this window, and the controller's tick runs
// from a queued call, so that the tick can fire again while one waits in a modal dialog. A restart
// of the window's tick discards a tick that has fired but not yet run, so that a fresh start never
// sees a stale second.
//
// The window's name ("Brevimo", "Brevimo (2)", a timer's title) stands in its title, after the time
// left while a countdown runs.
class MainFormView : public QObject, public ICountdownView
{
    Q_OBJECT
public:
    MainFormView(TMainForm& window, TickHub& hub, QObject* parent = nullptr);
    ~MainFormView() override;

    // Starts delivering ticks to controller and following its state.
    void attach(CountdownController& controller);
    // The timer has fired: queues one tick. Public so that a test can fire it at a chosen moment.
    void timerFired();
    // The window's name; empty: the application's display name.
    void setName(const QString& name);
    QString name() const;

    void setDisplayText(const QString& text) override;
    void setDisplayColor(DisplayColor color) override;
    int trackPosition() const override;
    void setTrackPosition(int position) override;
    void setTrackSelStart(int position) override;
    void setTrackSelEnd(int position) override;
    int quickTimerIndex() const override;
    int quickTaskIndex() const override;
    void selectQuickTimer(int index) override;
    void selectQuickTask(int index) override;
    void setShutdownChecked(bool checked) override;
    void setRepeatChecked(bool checked) override;
    bool timerEnabled() const override;
    void setTimerEnabled(bool enabled) override;
    void setTickDelay(int ms) override;
    bool windowVisible() const override;
    void makeDisplayFocusedControl() override;
    void focusDisplay() override;
    void setStatusText(const QString& text) override;

private:
    void showState();
    void announceState(CountdownState state);

    TMainForm& m_window;
    TickHub& m_hub;
    int m_tick = 0; // this window's client of the hub
    QString m_name;
    CountdownController* m_controller = nullptr;
    quint64 m_period = 0; // counts the timer's (re)starts
    CountdownState m_shownState = CountdownState::Idle;
    // "Ends ..." as last shown, made again only when the end or its wording changes.
    QDateTime m_endsAt;
    qint64 m_endsMinute = -1;
    QDate m_endsToday;
    QString m_endsWording;
    QString m_endsText;
};
