#pragma once

#include "countdown/Countdown.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class RecentTimers;
class Settings;
class TMainForm;
class WindowTitles;

// Who raised an event of the window. Handlers that are also called directly act only for their own
// control.
enum class Sender { MainForm, Timer, TrackTimer, QuickTimer, QuickTask, TimerClear };

// Grey shows a paused countdown.
enum class DisplayColor { Navy, Red, Grey };

// The main window's presenter: turns one countdown's state into what the window shows, and the
// window's events into the countdown's verbs. Nothing else moves the window's controls for the
// countdown, and nothing here moves a control to make the countdown act: what it sets on a control
// raises no handler.
//
// What it shows: the display (the time left, or the time of day) and its colour, the track bar's
// thumb and band, the selected quick timer and quick task, the two boxes, the status bar (the end
// time or "Paused", and the playback status), the window's title: the time left while a countdown
// runs, the countdown's title when it has one, the window's name, with the program's name once
// ("00:24:59 – Tea – Brevimo", "Brevimo (2)", "Oven – Brevimo"). For assistive technology the display's name says what
// its time is ("Time of day", "Time left"), and the display and the first panel announce their text once at each change
// of state (start, pause, resume, alarm, clear), never at a mere new second.
//
// The handlers carry the names of the window's events and keep their rules: a key or button held
// on the track bar (SLIDESETTING) holds its changes back, and the countdown starts where the thumb
// is let go.
class MainFormPresenter : public QObject
{
    Q_OBJECT
public:
    // Follows countdown from now on; refresh() shows it the first time. playStatus gives the status of
    // the timer's sound ("Playing[...]").
    MainFormPresenter(TMainForm& window, Countdown& countdown, const Settings& settings,
                      std::function<QString()> playStatus, QObject* parent = nullptr);

    // Shows everything as it stands now.
    void refresh();

    // The recent timers that the time entry offers, and that the countdowns typed there join; none
    // until set.
    void setRecentTimers(RecentTimers* recent);

    // Where the window's title goes, so that the titles of one tick leave together; none: the title is
    // set at once.
    void setWindowTitles(WindowTitles* titles) { m_titles = titles; }

    // The window's name ("Brevimo (2)", or what it was opened with); empty: the program's name.
    void setName(const QString& name);
    QString name() const;
    // The window's title without the time left: what the alarm dialog is captioned with.
    QString caption() const;

    // Handlers of the window's controls.
    // The countdown's tick found no countdown (sender Timer: the tick of the clock itself).
    void timerTimer(Sender sender);
    void trackTimerChange(Sender sender);
    void trackTimerKeyDown();
    void trackTimerKeyUp();
    void trackTimerMouseDown();
    void trackTimerMouseUp();
    void grpQuickTimerClick(Sender sender);
    void lstQuickTaskClick(Sender sender);
    void btnTimerClearClick(Sender sender);
    void chkAlarmRepeatClick(bool checked);
    void chkAlarmShutdownClick(bool checked);
    // A click on the display, or Space on it: holds or resumes the countdown.
    void pnlViewClick();
    // Enter in the time entry: what it holds starts in this window and joins the recent timers, and
    // the entry closes; what cannot be read starts nothing and leaves the entry open, marked, with
    // the reason.
    void edtTimeEnter();
    // A recent timer chosen in the entry's list: it starts as if typed.
    void edtTimeRecentChosen(const QString& text);

    // A key or button is held on the track bar.
    bool sliding() const { return SLIDESETTING; }

protected:
    // A minimised window shows only its title: the rest is brought up to date when it comes back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool minimised() const;
    // left: the time left as text, when it is at hand already.
    void showDisplay(const QString& left = QString());
    void showColor();
    void showChoices();
    void showTasks();
    void showStatus();
    void showState(const QString& left = QString());
    void announceState(CountdownState state);
    void setDisplayText(const QString& text);
    void setDisplayColor(DisplayColor color);
    void setTrackPosition(int position);
    void startTypedText(const QString& text);

    TMainForm& m_window;
    Countdown& m_countdown;
    const Settings& m_settings;
    std::function<QString()> m_playStatus;
    RecentTimers* m_recent = nullptr;
    WindowTitles* m_titles = nullptr;
    QString m_name;
    bool SLIDESETTING = false;
    CountdownState m_shownState = CountdownState::Idle;
    // "Ends ..." as last shown, made again only when the end or its wording changes.
    qint64 m_endsMinute = -1;
    QDate m_endsToday;
    QString m_endsWording;
    QString m_endsText;
};
