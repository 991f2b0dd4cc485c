/*
 * Turns the signals of one countdown into text, colour and control positions in a window, and the
 * window's events into calls on that countdown. Control runs in a loop: a handler calls the
 * countdown, the countdown signals what changed, and the show functions read its state afresh and
 * write it to the controls. Signal blockers on the track bar, the quick timer group and the two
 * boxes keep those writes from coming back as user input. SLIDESETTING, set between press and
 * release on the track bar, holds back both the bar's changes and the thumb moves made for the
 * countdown. While the window is minimised the title is kept current, and refresh() catches up on
 * the rest.
 */
#include "app/MainFormPresenter.h"

#include "app/DisplayColours.h"
#include "app/DisplayLabel.h"
#include "app/MainForm.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "app/WindowTitles.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"
#include "common/widgets/Accessible.h"
#include "countdown/TypedStart.h"
#include "settings/Settings.h"
#include "state/RecentTimers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

namespace {

// Between the parts of a window title: "00:24:59 – Tea – Brevimo".
const QString kSeparator = QStringLiteral(" \u2013 ");

// When a countdown ends, as a person reads it: the time today, with the day of the week within a
// week, with the date further ahead.
QString endsText(const QDateTime& end, const QDate& today)
{
    const QLocale locale = QLocale::system();
    const QDateTime local = end.toLocalTime();
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today)
        return time;
    // Within six days ahead a weekday names one date. From a Monday, the coming Sunday still gets
    // its day name, while the next Monday is seven days off and gets the date, as its name would
    // read like today's.
    if (local.date() < today.addDays(7))
        return locale.dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

} // namespace

// The window, the countdown and the settings are held by reference and must outlive the presenter.
// Each connection has the presenter as its receiver or context, so it ends with the presenter.
MainFormPresenter::MainFormPresenter(TMainForm& window, Countdown& countdown, const Settings& settings,
                                     std::function<QString()> playStatus, QObject* parent)
    : QObject(parent), m_window(window), m_countdown(countdown), m_settings(settings),
      m_playStatus(std::move(playStatus))
{
    Countdown& c = m_countdown;
    connect(&c, &Countdown::stateChanged, this, [this] {
        // An expiry leaves the last second on the display until the clock's next tick.
        if (m_countdown.state() != CountdownState::Idle)
            showDisplay();
        showColor();
        showState();
        showStatus();
    });
    connect(&c, &Countdown::secondsLeftChanged, this, [this] {
        // While idle the display belongs to the time of day, so a change of the seconds left is
        // not written over it.
        if (m_countdown.state() == CountdownState::Idle)
            return;
        // Once a second, for the display and the title alike.
        const QString left = durationText(m_countdown.secondsLeft());
        showDisplay(left);
        showState(left);
        showStatus();
    });
    connect(&c, &Countdown::endTimeChanged, this, [this] { showState(); });
    connect(&c, &Countdown::titleChanged, this, [this] { showState(); });
    connect(&c, &Countdown::firstTickPendingChanged, this, &MainFormPresenter::showColor);
    connect(&c, &Countdown::runningChanged, this, &MainFormPresenter::showChoices);
    connect(&c, &Countdown::repeatChanged, this, &MainFormPresenter::showChoices);
    connect(&c, &Countdown::shutdownChanged, this, &MainFormPresenter::showChoices);
    connect(&c, &Countdown::alarmShowingChanged, this, &MainFormPresenter::showStatus);
    // The division drops a remainder, so the thumb can stand for slightly less than the real
    // length. It moves with the bar's signals blocked, so that rounded value does not go back to
    // the countdown as a new length.
    connect(&c, &Countdown::started, this, [this](int seconds) {
        setTrackPosition(seconds / Countdown::kSecondsPerPosition);
        m_window.trackTimer->setSelStart(0);
    });
    connect(&c, &Countdown::cleared, this, [this] {
        m_window.trackTimer->setSelEnd(0);
        setTrackPosition(0);
    });
    // A single alarm leaves the focus on the display, where Space holds the next countdown, without
    // taking the window to the front.
    connect(&c, &Countdown::singleAlarm, this, [this] { m_window.pnlView->setFocus(Qt::OtherFocusReason); });
    connect(&c, &Countdown::clockTick, this,
            [this](bool scheduled) { timerTimer(scheduled ? Sender::Timer : Sender::MainForm); });
    connect(&m_settings, &Settings::tasksChanged, this, &MainFormPresenter::showTasks);
    m_window.installEventFilter(this);
}

bool MainFormPresenter::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends this event after the state has changed, so minimised() already gives the new state.
    // Maximising passes the test too and simply refreshes once more.
    if (watched == &m_window && event->type() == QEvent::WindowStateChange && !minimised())
        refresh();
    // Another theme: the digits take the shades of its background.
    if (watched == &m_window && event->type() == QEvent::PaletteChange)
        showColor();
    // The events are only watched; returning false lets the window handle them as usual.
    return false;
}

bool MainFormPresenter::minimised() const
{
    return m_window.isMinimized();
}

void MainFormPresenter::refresh()
{
    if (m_countdown.state() == CountdownState::Idle) {
        setDisplayText(clockText(m_countdown.wallNow().time()));
        m_window.trackTimer->setSelEnd(0);
    } else {
        showDisplay();
    }
    showColor();
    showTasks();
    showChoices();
    showState();
    showStatus();
}

void MainFormPresenter::setRecentTimers(RecentTimers* recent)
{
    // The old list is disconnected before the pointer changes, or its changes would go on
    // refilling the entry. The list is not owned here: pass null before destroying it if the
    // presenter lives on. Null also empties what the entry offers.
    if (m_recent)
        disconnect(m_recent, nullptr, this, nullptr);
    m_recent = recent;
    const auto show = [this] { m_window.setRecentTimers(m_recent ? m_recent->texts() : QStringList()); };
    if (m_recent)
        connect(m_recent, &RecentTimers::changed, this, show);
    show();
}

void MainFormPresenter::setName(const QString& name)
{
    m_name = name;
    showState();
}

QString MainFormPresenter::name() const
{
    return m_name.isEmpty() ? programTitle() : m_name;
}

// With the program named Brevimo, title "Tea" and name "Brevimo (2)" give "Tea – Brevimo (2)", as
// the name already contains the program's. Title "Tea" and name "Oven" give "Tea – Oven –
// Brevimo". A title equal to the name is shown once.
QString MainFormPresenter::caption() const
{
    // What the window is (its countdown's title, when it has one), then whose: the program's name
    // once, in whichever part holds it.
    const QString name = this->name();
    QStringList parts;
    const QString title = m_countdown.title();
    if (!title.isEmpty() && title != name)
        parts << title;
    parts << name;
    if (!name.contains(programTitle()))
        parts << programTitle();
    return parts.join(kSeparator);
}

void MainFormPresenter::timerTimer(Sender sender)
{
    // During a countdown, paused or not, showDisplay() writes the display, so the time of day must
    // stay off it.
    if (m_countdown.state() != CountdownState::Idle || minimised())
        return;
    setDisplayText(clockText(m_countdown.wallNow().time()));
    // The clock's own tick puts the track bar back to 0, unless the user holds it.
    if (sender == Sender::Timer && m_window.isVisible()) {
        m_window.trackTimer->setSelEnd(0);
        if (!SLIDESETTING) {
            setTrackPosition(0);
            m_window.trackTimer->setSelStart(0);
        }
    }
    showStatus();
}

void MainFormPresenter::trackTimerChange(Sender sender)
{
    if (SLIDESETTING || sender != Sender::TrackTimer)
        return;
    m_countdown.setLengthFromSlider(m_window.trackTimer->value());
}

void MainFormPresenter::trackTimerKeyDown()
{
    SLIDESETTING = true;
}

// Unlike trackTimerMouseUp(), this does not itself pass the thumb's position to the countdown.
void MainFormPresenter::trackTimerKeyUp()
{
    // The quick timer is no longer what runs once the thumb moves.
    m_countdown.releasePreset();
    SLIDESETTING = false;
}

void MainFormPresenter::trackTimerMouseDown()
{
    SLIDESETTING = true;
}

void MainFormPresenter::trackTimerMouseUp()
{
    m_countdown.releasePreset();
    // The flag must be cleared before the call below, since trackTimerChange() returns at once
    // while it is set.
    SLIDESETTING = false;
    // Also where the thumb did not move: a release restarts the countdown there, or at 0 ends it.
    trackTimerChange(Sender::TrackTimer);
}

void MainFormPresenter::grpQuickTimerClick(Sender sender)
{
    // checkedId() is -1 when no button is checked. Otherwise the id is the preset's index, the
    // same number by which showChoices() finds the button of the running preset.
    const int index = m_window.grpQuickTimerItems->checkedId();
    if (sender != Sender::QuickTimer || index < 0)
        return;
    m_countdown.choosePreset(index);
}

void MainFormPresenter::lstQuickTaskClick(Sender sender)
{
    // Rows follow the order of the settings' tasks, as showTasks() fills them, so the row serves
    // as the task's index. No selection gives -1 and starts nothing.
    const int index = m_window.selectedTaskRow();
    if (sender != Sender::QuickTask || index < 0)
        return;
    m_countdown.chooseTask(index);
}

void MainFormPresenter::btnTimerClearClick(Sender sender)
{
    if (sender != Sender::TimerClear)
        return;
    m_countdown.clear();
    m_window.pnlView->setFocus(Qt::OtherFocusReason);
    if (!m_window.isActiveWindow())
        m_window.activateWindow();
}

void MainFormPresenter::chkAlarmRepeatClick(bool checked)
{
    m_countdown.setRepeat(checked);
}

void MainFormPresenter::chkAlarmShutdownClick(bool checked)
{
    m_countdown.setShutdown(checked);
}

void MainFormPresenter::pnlViewClick()
{
    m_countdown.togglePause();
}

void MainFormPresenter::edtTimeEnter()
{
    if (m_window.timeEntryOpen())
        startTypedText(m_window.timeEntryText());
}

void MainFormPresenter::edtTimeRecentChosen(const QString& text)
{
    if (!m_window.timeEntryOpen())
        return;
    // The chosen text is put in the entry first, so that if it cannot be started it stays there,
    // marked, for the user to edit.
    m_window.openTimeEntry(text);
    startTypedText(text);
}

// An empty Problem means that the countdown has started. Any other returns early, so text that
// failed does not join the recent timers and the entry stays open.
void MainFormPresenter::startTypedText(const QString& text)
{
    const Problem problem = startTyped(m_countdown, text);
    if (!problem.isEmpty()) {
        m_window.markTimeEntry(problem.message());
        return;
    }
    if (m_recent)
        m_recent->add(text);
    // The focus is not given back to the control that had it before the entry, because the display
    // takes it next.
    m_window.closeTimeEntry(false);
    // Where Space holds the countdown that has just begun.
    m_window.pnlView->setFocus(Qt::OtherFocusReason);
}

void MainFormPresenter::showDisplay(const QString& left)
{
    if (minimised())
        return;
    // A null string means that the caller has no text at hand, so it is made here. The test is for
    // null, not for empty.
    setDisplayText(left.isNull() ? durationText(m_countdown.secondsLeft()) : left);
    m_window.trackTimer->setSelEnd(m_countdown.secondsLeft() / Countdown::kSecondsPerPosition);
}

// Paused is tested first, so a countdown held before its first tick shows grey, not navy.
void MainFormPresenter::showColor()
{
    const bool paused = m_countdown.state() == CountdownState::Paused;
    setDisplayColor(paused                           ? DisplayColor::Grey
                    : m_countdown.firstTickPending() ? DisplayColor::Navy
                                                     : DisplayColor::Red);
}

void MainFormPresenter::showChoices()
{
    QButtonGroup* group = m_window.grpQuickTimerItems;
    QAbstractButton* button = group->button(m_countdown.runningPreset());
    if (button != group->checkedButton()) {
        const QSignalBlocker blocker(group);
        if (button) {
            button->setChecked(true);
        } else {
            // No button belongs to the running preset, yet one is checked, or the two would have
            // compared equal; so checked is not null here. An exclusive group refuses to uncheck
            // its checked button, hence the moment without exclusiveness, which must be restored
            // afterwards.
            QAbstractButton* checked = group->checkedButton();
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
    if (m_window.selectedTaskRow() != m_countdown.runningTask())
        m_window.selectTaskRow(m_countdown.runningTask());
    for (auto [box, checked] : {std::pair{m_window.chkAlarmRepeat, m_countdown.repeat()},
                                std::pair{m_window.chkAlarmShutdown, m_countdown.shutdown()}}) {
        // Without the blocker, showing the countdown's choice could run the box's handler as if
        // the user had clicked it.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
}

void MainFormPresenter::showTasks()
{
    QStringList captions;
    for (const TQuickTaskInfo& task : m_settings.tasks())
        captions << task.Caption;
    m_window.setTaskListItems(captions);
    // Refilling the list leaves no row selected, so the running task has to be selected again
    // after it.
    m_window.selectTaskRow(m_countdown.runningTask());
}

void MainFormPresenter::showStatus()
{
    if (minimised())
        return;
    // Calling an empty std::function throws, so without a status source the panel is just cleared.
    m_window.statusbar->setPanelText(1, m_playStatus ? m_playStatus() : QString());
}

// The title is set in every state, minimised or not, while the first panel is written only when
// the window can show it. An idle countdown has the bare caption as title and an empty panel.
void MainFormPresenter::showState(const QString& left)
{
    const Countdown& c = m_countdown;
    const QString caption = this->caption();
    const QString timeLeft = left.isNull() ? durationText(c.secondsLeft()) : left;
    QString title = caption;
    QString info;
    switch (c.state()) {
    case CountdownState::Counting:
        title = timeLeft + kSeparator + caption;
        // Only the title of a minimised window shows.
        if (minimised())
            break;
        if (const QDateTime end = c.endTime(); end.isValid()) {
            const QString wording = gnugettext::gettext("Ends %s");
            // The text shows minutes: it is made again only when the minute or the day changes.
            const qint64 minute = end.toSecsSinceEpoch() / 60;
            const QDate today = c.wallNow().date();
            // Ends at 18:00:05 and 18:00:50 share a minute and reuse the text. The day counts as
            // well, because at midnight the same end changes from "weekday and time" to the time
            // alone. Comparing the wording renews the text after a change of language.
            if (minute != m_endsMinute || wording != m_endsWording || today != m_endsToday) {
                m_endsMinute = minute;
                m_endsToday = today;
                m_endsWording = wording;
                m_endsText = gnugettext::format(wording, {endsText(end, today)});
            }
            info = m_endsText;
        }
        break;
    case CountdownState::Paused:
        title = timeLeft + kSeparator + caption;
        info = gnugettext::gettext("Paused");
        break;
    case CountdownState::Idle:
        break;
    }
    if (m_titles)
        m_titles->set(m_window, title);
    else
        WindowTitles::setNow(m_window, title);
    if (!minimised())
        m_window.statusbar->setPanelText(0, info);
    // This comes last so that the panel already holds its new text when it is announced. The
    // remembered state begins as Idle, so the first refresh of an idle window announces nothing.
    if (c.state() != m_shownState)
        announceState(c.state());
}

void MainFormPresenter::announceState(CountdownState state)
{
    m_shownState = state;
    QString name;
    switch (state) {
    case CountdownState::Counting:
        name = gnugettext::gettext("Time left");
        break;
    case CountdownState::Paused:
        name = gnugettext::gettext("Time left (paused)");
        break;
    case CountdownState::Idle:
        name = gnugettext::gettext("Time of day");
        break;
    }
    QLabel* view = m_window.pnlView;
    // The name is set before the announcements, so that assistive technology knows what kind of
    // time the display holds when its text is read.
    if (view->accessibleName() != name)
        view->setAccessibleName(name); // raises the one name change of this state
    accessible::announceText(view);
    accessible::announceText(m_window.statusbar->panel(0));
}

void MainFormPresenter::setDisplayText(const QString& text)
{
    TDisplayLabel* view = m_window.pnlView;
    if (view->text() == text)
        return;
    // The length is compared before showText() replaces the old text. From "00:24:59" to
    // "00:24:58" it stays at eight characters, so the font is not fitted again every second.
    const bool sameLength = view->text().size() == text.size();
    view->showText(text);
    if (!sameLength)
        m_window.fitDisplayFont();
}

void MainFormPresenter::setDisplayColor(DisplayColor color)
{
    QLabel* view = m_window.pnlView;
    // Shades that keep the digits readable on the palette's background, light or dark.
    const DisplayColours colours = displayColours(*view);
    const QColor wanted = color == DisplayColor::Red    ? colours.red
                          : color == DisplayColor::Grey ? colours.grey
                                                        : colours.navy;
    QPalette palette = view->palette();
    // Leaving early when the colour already matches spares the label a palette change, as this
    // runs on many signals that do not alter the colour.
    if (palette.color(QPalette::WindowText) == wanted)
        return;
    palette.setColor(QPalette::WindowText, wanted);
    view->setPalette(palette);
}

// A position that arrives while the bar is held is dropped, not kept for the release.
void MainFormPresenter::setTrackPosition(int position)
{
    // Moved for the countdown, the track bar raises no handler; while the user holds it, it is theirs.
    if (SLIDESETTING)
        return;
    const QSignalBlocker blocker(m_window.trackTimer);
    m_window.trackTimer->setValue(position);
}
