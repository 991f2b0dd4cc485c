/*
 * Carries changes both ways between the countdown controller and the main window's widgets. A tick
 * from the hub reaches timerFired(), which queues a call into the controller; the controller's
 * changed signal then makes showState() rebuild the title and the first status panel. m_period
 * numbers the restarts of the tick and ties timerFired() to setTimerEnabled() and setTickDelay(),
 * which make queued ticks stale by raising it. The hub is held by reference and must outlive this
 * object, whose destructor still calls it.
 */
#include "app/MainFormView.h"

#include "app/DisplayLabel.h"
#include "app/MainForm.h"
#include "app/StatusBarEx.h"
#include "app/TickHub.h"
#include "app/TrackBarEx.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/widgets/Accessible.h"
#include "countdown/CountdownController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QSignalBlocker>

namespace {

const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGrey(128, 128, 128);

// When a countdown ends, as a person reads it: the time today, with the day of the week within a
// week, with the date further ahead.
QString endsText(const QDateTime& end, const QDate& today)
{
    const QLocale locale = QLocale::system();
    const QDateTime local = end.toLocalTime();
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == today)
        return time;
    // Strictly less than seven days: seven days ahead the weekday has the same name as today's, so
    // from there on the date is shown. If today is the 3rd, the 9th still gets its weekday and the
    // 10th gets its date.
    if (local.date() < today.addDays(7))
        return locale.dayName(local.date().dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

} // namespace

MainFormView::MainFormView(TMainForm& window, TickHub& hub, QObject* parent)
    : QObject(parent), m_window(window), m_hub(hub)
{
    // Only the due moment of a countdown is worth a wake-up of its own; its other seconds come with
    // the program's tick.
    const auto counting = [this] { return m_controller && m_controller->state() == CountdownState::Counting; };
    // Both conditions go through counting(), which tests m_controller first, so they answer false
    // until attach() has run and msLeft() is not reached through a null pointer. The second one
    // says yes once the time left is within ms plus the slack.
    m_tick = m_hub.add(
        [this] { timerFired(); },
        [this, counting](int ms) { return counting() && m_controller->msLeft() <= ms + CountdownController::kSlackMs; },
        counting);
    m_window.setTickTimer(&m_hub.timer());
    // Switching the tick off also raises m_period, so a tick already queued when the window closes
    // is dropped too.
    connect(&m_window, &TMainForm::closing, this, [this] { setTimerEnabled(false); });
}

MainFormView::~MainFormView()
{
    // The hub holds callables that capture this object, so they have to be taken out before it
    // goes.
    m_hub.remove(m_tick);
}

void MainFormView::attach(CountdownController& controller)
{
    // Set before the connection is made, because showState() uses the pointer without checking it.
    m_controller = &controller;
    connect(&controller, &CountdownController::changed, this, &MainFormView::showState);
}

void MainFormView::setName(const QString& name)
{
    m_name = name;
    // With a controller the title may also hold the time left, so it is rebuilt whole; before
    // attach() there is no state to show and the name stands alone.
    if (m_controller)
        showState();
    else
        m_window.setWindowTitle(this->name());
}

QString MainFormView::name() const
{
    return m_name.isEmpty() ? QGuiApplication::applicationDisplayName() : m_name;
}

void MainFormView::timerFired()
{
    // The period is copied when the tick fires and compared when the queued call runs. A tick
    // fired in period 4 and followed by a restart finds 5 and does nothing. As this object is the
    // call's context, a call still queued when it is destroyed is discarded.
    const quint64 period = m_period;
    QMetaObject::invokeMethod(
        this,
        [this, period] {
            if (period != m_period || !m_controller)
                return; // the timer was restarted since this tick fired
            CountdownController& c = *m_controller;
            TMainForm::runHandler([&c] { c.timerTimer(Sender::Timer); });
        },
        Qt::QueuedConnection);
}

void MainFormView::showState()
{
    const CountdownController& c = *m_controller;
    const QString name = this->name();
    QString title = name;
    QString info;
    switch (c.state()) {
    case CountdownState::Counting:
        title = durationText(c.secondsLeft()) + QStringLiteral(" \u2013 ") + name;
        if (const QDateTime end = c.endTime(); end.isValid()) {
            const QString wording = gnugettext::gettext("Ends %s");
            // The text shows minutes: it is made again only when the minute or the day changes.
            const qint64 minute = end.toSecsSinceEpoch() / 60;
            const QDate today = c.wallNow().date();
            // An end at 12:30:05 and one at 12:30:59 share a minute and so a text. The day counts
            // because at midnight the same end changes from weekday and time to the time alone;
            // the wording counts because the translation may have changed. The initial -1 makes
            // the first comparison fail.
            if (minute != m_endsMinute || wording != m_endsWording || today != m_endsToday) {
                m_endsMinute = minute;
                m_endsToday = today;
                m_endsAt = end;
                m_endsWording = wording;
                m_endsText = gnugettext::format(wording, {endsText(m_endsAt, today)});
            }
            info = m_endsText;
        }
        break;
    case CountdownState::Paused:
        title = durationText(c.secondsLeft()) + QStringLiteral(" \u2013 ") + name;
        info = gnugettext::gettext("Paused");
        break;
    // Idle keeps the plain name as title and an empty info, which clears the first panel below.
    case CountdownState::Idle:
        break;
    }
    if (m_window.windowTitle() != title)
        m_window.setWindowTitle(title);
    // Has to come before announceState(), which has this panel's text read out.
    m_window.statusbar->setPanelText(0, info);
    if (c.state() != m_shownState)
        announceState(c.state());
}

void MainFormView::announceState(CountdownState state)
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
    if (view->accessibleName() != name)
        view->setAccessibleName(name); // raises the one name change of this state
    accessible::announceText(view);
    accessible::announceText(m_window.statusbar->panel(0));
}

void MainFormView::setDisplayText(const QString& text)
{
    TDisplayLabel* view = m_window.pnlView;
    if (view->text() == text)
        return;
    // Compared before showText() replaces the old text. Going from "10:00" to "9:59" changes the
    // length and refits the font; "9:59" to "9:58" keeps the size, which spares the fitting at
    // most seconds.
    const bool sameLength = view->text().size() == text.size();
    view->showText(text);
    if (!sameLength)
        m_window.fitDisplayFont();
}

void MainFormView::setDisplayColor(DisplayColor color)
{
    QLabel* view = m_window.pnlView;
    QPalette palette = view->palette();
    const QColor wanted = color == DisplayColor::Red ? kRed : color == DisplayColor::Grey ? kGrey : kNavy;
    if (palette.color(QPalette::WindowText) == wanted)
        return;
    // Works on a copy of the label's own palette, so its other colour roles stay as they are.
    palette.setColor(QPalette::WindowText, wanted);
    view->setPalette(palette);
}

int MainFormView::trackPosition() const
{
    return m_window.trackTimer->value();
}

void MainFormView::setTrackPosition(int position)
{
    m_window.trackTimer->setValue(position);
}

void MainFormView::setTrackSelStart(int position)
{
    m_window.trackTimer->setSelStart(position);
}

void MainFormView::setTrackSelEnd(int position)
{
    m_window.trackTimer->setSelEnd(position);
}

int MainFormView::quickTimerIndex() const
{
    // The group answers -1 when no button is checked.
    return m_window.grpQuickTimerItems->checkedId();
}

int MainFormView::quickTaskIndex() const
{
    return m_window.selectedTaskRow();
}

void MainFormView::selectQuickTimer(int index)
{
    QButtonGroup* group = m_window.grpQuickTimerItems;
    QAbstractButton* button = group->button(index);
    // Also covers an index without a button while nothing is checked: both pointers are null. Past
    // this point a null button therefore means that some other button is checked, which is why
    // checked needs no test below.
    if (button == group->checkedButton())
        return;
    const QSignalBlocker blocker(group);
    if (button) {
        button->setChecked(true);
        return;
    }
    QAbstractButton* checked = group->checkedButton();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for that one step. The blocker above silences the group's signals meanwhile.
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

void MainFormView::selectQuickTask(int index)
{
    if (m_window.selectedTaskRow() != index)
        m_window.selectTaskRow(index);
}

void MainFormView::setShutdownChecked(bool checked)
{
    // setChecked() raises toggled() on a change; blocking it keeps a change made by the program
    // from reaching the box's listeners as if the user had made it.
    const QSignalBlocker blocker(m_window.chkAlarmShutdown);
    m_window.chkAlarmShutdown->setChecked(checked);
}

void MainFormView::setRepeatChecked(bool checked)
{
    const QSignalBlocker blocker(m_window.chkAlarmRepeat);
    m_window.chkAlarmRepeat->setChecked(checked);
}

bool MainFormView::timerEnabled() const
{
    return m_hub.isEnabled(m_tick);
}

void MainFormView::setTimerEnabled(bool enabled)
{
    // Raised on every call, even when the tick is already on, so enabling again counts as a
    // restart. A closed window cannot get its tick back, whatever is asked for.
    ++m_period;
    m_hub.setEnabled(m_tick, enabled && !m_window.m_closed);
}

void MainFormView::setTickDelay(int ms)
{
    // A tick that is off is not started from here, and its period stays as it is.
    if (!m_hub.isEnabled(m_tick))
        return;
    ++m_period;
    m_hub.aim(m_tick, ms);
}

bool MainFormView::windowVisible() const
{
    return m_window.isVisible();
}

void MainFormView::makeDisplayFocusedControl()
{
    // Moves the focus inside the window without activating it; focusDisplay() does both.
    m_window.pnlView->setFocus(Qt::OtherFocusReason);
}

void MainFormView::focusDisplay()
{
    m_window.pnlView->setFocus(Qt::OtherFocusReason);
    if (!m_window.isActiveWindow())
        m_window.activateWindow();
}

void MainFormView::setStatusText(const QString& text)
{
    // Panel 1 takes this text; panel 0 belongs to showState().
    m_window.statusbar->setPanelText(1, text);
}
