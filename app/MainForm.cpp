#include "app/MainForm.h"

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "app/platform/FriendlyName.h"
#include "common/AppError.h"
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "common/widgets/Placement.h"
#include "settings/SettingsFile.h"
#include "sound/AlarmDialog.h"
#include "sound/Shutdown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

using gnugettext::N_;

const QString kQuickTimerItems[] = {N_("15 Sec"), N_("30 Sec"), N_("01 Min"), N_("05 Min"), N_("10 Min"),
                                    N_("15 Min"), N_("30 Min"), N_("45 Min"), N_("60 Min"), N_("90 Min")};

const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

QToolButton* speedButton(QWidget* parent, const char* name, const QString& hint, int image)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(TMainForm::imageListIcon(image));
    return button;
}

} // namespace

QIcon TMainForm::imageListIcon(int index)
{
    static const char* const kImages[] = {"add", "remove", "edit", "save", "clear", "folder"};
    return QIcon(QStringLiteral(":/images/%1.png").arg(QLatin1String(kImages[index])));
}

bool TMainForm::trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

TMainForm::TMainForm(IAudioLibrary& audio, QWidget* parent, bool withTray)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_player(audio, *this, channels), m_controller(*this, *this, QuickTaskList, channels),
      m_shutdown(&::ShutdownSystem)
{
    setObjectName(QStringLiteral("MainForm"));
    buildControls();
    connectEvents();
    if (withTray) {
        QStringList timers;
        for (const QString& item : kQuickTimerItems)
            timers << gnugettext::gettext(item);
        TTrayIcon::Actions actions;
        actions.toggleWindow = [this] {
            if (isVisible() && !isMinimized())
                hide();
            else
                raiseWindow();
        };
        actions.windowShown = [this] { return isVisible() && !isMinimized(); };
        actions.startQuickTimer = [this](int i) { grpQuickTimerItems->button(i)->click(); };
        actions.startQuickTask = [this](int i) { lstQuickTask->setCurrentRow(i); };
        actions.quickTasks = [this] {
            QStringList captions;
            for (int i = 0; i < lstQuickTask->count(); ++i)
                captions << lstQuickTask->item(i)->text();
            return captions;
        };
        actions.clear = [this] { btnTimerClear->click(); };
        m_tray = std::make_unique<TTrayIcon>(timers, std::move(actions));
    }
    connect(&m_notifier, &TNotifier::activated, this, &TMainForm::raiseWindow);
    try {
        FormCreate();
    } catch (const std::exception& error) {
        // The window is still created and shown; only the later steps of its creation are skipped.
        reportError(error);
    }
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::buildControls()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setFixedSize(542, 220);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    btnTimerClear = speedButton(this, "btnTimerClear", N_("Clear Countdown"), 4);
    btnTimerClear->setGeometry(8, 12, 26, 26);
    btnTimerClear->setAccessibleDescription(N_("Ends the countdown and stops every sound"));

    trackTimer = new TTrackBarEx(this);
    trackTimer->setObjectName(QStringLiteral("trackTimer"));
    trackTimer->setGeometry(35, 12, 278, 38);
    trackTimer->setToolTip(N_("Drag to setting countdown timer"));
    trackTimer->setAccessibleName(N_("Countdown minutes"));
    trackTimer->setAccessibleDescription(N_("Length of the countdown in minutes; it starts when the thumb is released"));
    trackTimer->setRange(0, CountdownController::kTrackMax);
    trackTimer->setValue(0);
    trackTimer->setSingleStep(2);
    trackTimer->setPageStep(10);
    trackTimer->setTickInterval(5);

    grpQuickTimer = new QGroupBox(N_("Quick Timer"), this);
    grpQuickTimer->setObjectName(QStringLiteral("grpQuickTimer"));
    grpQuickTimer->setGeometry(319, 8, 74, 179);
    grpQuickTimerItems = new QButtonGroup(grpQuickTimer);
    auto* items = new QVBoxLayout(grpQuickTimer);
    items->setContentsMargins(6, 4, 2, 4);
    items->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
        auto* item = new QRadioButton(kQuickTimerItems[i], grpQuickTimer);
        item->setObjectName(QStringLiteral("grpQuickTimerItem%1").arg(i));
        grpQuickTimerItems->addButton(item, i);
        items->addWidget(item);
    }

    pnlView = new QLabel(QStringLiteral("01:23:45"), this);
    pnlView->setObjectName(QStringLiteral("pnlView"));
    pnlView->setGeometry(8, 56, 305, 90);
    // A fixed name: the text changes every second, and a screen reader is not to announce each one.
    pnlView->setAccessibleName(N_("Countdown display"));
    pnlView->setAccessibleDescription(N_("The time of day, or the time left while a countdown runs"));
    pnlView->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlView->setLineWidth(2);
    pnlView->setAlignment(Qt::AlignCenter);
    pnlView->setForegroundRole(QPalette::WindowText); // not the button text of the window's background
    pnlView->setFocusPolicy(Qt::StrongFocus);
    QFont display(QStringLiteral("Tahoma"));
    display.setPixelSize(48);
    pnlView->setFont(display);

    chkAlarmShutdown = new QCheckBox(N_("Shutdown"), this);
    chkAlarmShutdown->setObjectName(QStringLiteral("chkAlarmShutdown"));
    chkAlarmShutdown->setGeometry(8, 164, 96, 17);
    chkAlarmShutdown->setToolTip(N_("Auto-Shutodown after TIMEOUT!"));

    btnOptions = new QPushButton(N_("Options"), this);
    btnOptions->setObjectName(QStringLiteral("btnOptions"));
    btnOptions->setGeometry(123, 160, 75, 25);

    chkAlarmRepeat = new QCheckBox(N_("Repeat Alarm"), this);
    chkAlarmRepeat->setObjectName(QStringLiteral("chkAlarmRepeat"));
    chkAlarmRepeat->setGeometry(217, 164, 96, 17);
    chkAlarmRepeat->setLayoutDirection(Qt::RightToLeft);

    grpQuickTask = new QGroupBox(N_("Quick Task"), this);
    grpQuickTask->setObjectName(QStringLiteral("grpQuickTask"));
    grpQuickTask->setGeometry(399, 8, 135, 179);
    auto* taskLayout = new QVBoxLayout(grpQuickTask);
    taskLayout->setContentsMargins(2, 2, 2, 2);
    lstQuickTask = new QListWidget(grpQuickTask);
    lstQuickTask->setObjectName(QStringLiteral("lstQuickTask"));
    lstQuickTask->setAccessibleName(N_("Quick Task"));
    lstQuickTask->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQuickTask->setUniformItemSizes(true);
    taskLayout->addWidget(lstQuickTask);

    // Task editing lives in the options dialog; these buttons stay hidden and do nothing.
    pnlQuickTask = new QWidget(grpQuickTask);
    pnlQuickTask->setObjectName(QStringLiteral("pnlQuickTask"));
    pnlQuickTask->setFixedHeight(27);
    auto* taskButtons = new QHBoxLayout(pnlQuickTask);
    taskButtons->setContentsMargins(2, 2, 2, 2);
    taskButtons->setSpacing(0);
    taskButtons->addWidget(speedButton(pnlQuickTask, "btnQuickTaskAdd", N_("Add Task"), 0));
    taskButtons->addWidget(speedButton(pnlQuickTask, "btnQuickTaskEdit", N_("Edit Task"), 2));
    taskButtons->addWidget(speedButton(pnlQuickTask, "btnQuickTaskRemove", N_("Remove Task"), 1));
    taskButtons->addStretch();
    taskButtons->addWidget(speedButton(pnlQuickTask, "btnQuickTaskSave", N_("Save Task"), 3));
    taskLayout->addWidget(pnlQuickTask);
    pnlQuickTask->hide();

    statusbar = new TStatusBarEx(this);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    statusbar->setGeometry(3, 198, 536, 19);

    timer.setObjectName(QStringLiteral("timer"));
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kTickMs);

    setTabOrder(trackTimer, grpQuickTimerItems->button(0));
    for (int i = 1; i < 10; ++i)
        setTabOrder(grpQuickTimerItems->button(i - 1), grpQuickTimerItems->button(i));
    setTabOrder(grpQuickTimerItems->button(9), pnlView);
    setTabOrder(pnlView, chkAlarmShutdown);
    setTabOrder(chkAlarmShutdown, chkAlarmRepeat);
    setTabOrder(chkAlarmRepeat, lstQuickTask);
    setTabOrder(lstQuickTask, btnOptions);
}

void TMainForm::connectEvents()
{
    // Queued, so that the timer is free to fire again while a tick waits in a modal dialog: the
    // countdown has to go on behind the alarm dialog.
    auto& c = m_controller;
    connect(&timer, &QTimer::timeout, this, handler([&c] { c.timerTimer(Sender::Timer); }), Qt::QueuedConnection);
    connect(trackTimer, &TTrackBarEx::changed, this, handler([&c] { c.trackTimerChange(Sender::TrackTimer); }));
    connect(trackTimer, &TTrackBarEx::keyDown, this, handler([&c] { c.trackTimerKeyDown(); }));
    connect(trackTimer, &TTrackBarEx::keyUp, this, handler([&c] { c.trackTimerKeyUp(); }));
    connect(trackTimer, &TTrackBarEx::mouseDown, this, handler([&c] { c.trackTimerMouseDown(); }));
    connect(trackTimer, &TTrackBarEx::mouseUp, this, handler([&c] { c.trackTimerMouseUp(); }));
    // Only a change of selection is a click: choosing the selected preset again does nothing.
    connect(grpQuickTimerItems, &QButtonGroup::idToggled, this, [this, &c](int, bool checked) {
        if (checked)
            handler([&c] { c.grpQuickTimerClick(Sender::QuickTimer); })();
    });
    connect(lstQuickTask, &QListWidget::currentRowChanged, this, [this, &c](int row) {
        if (row >= 0)
            handler([&c] { c.lstQuickTaskClick(Sender::QuickTask); })();
    });
    connect(btnTimerClear, &QToolButton::clicked, this, handler([&c] { c.btnTimerClearClick(Sender::TimerClear); }));
    connect(btnOptions, &QPushButton::clicked, this, &TMainForm::btnOptionsClick);
}

void TMainForm::FormCreate()
{
    gnugettext::textdomain(AppName);
    gnugettext::TranslateComponent(this);
    fitCaptionLeftward(chkAlarmRepeat);
    RegisterFriendlyName(QGuiApplication::applicationDisplayName());
    m_player.InitAudio();
    setWindowTitle(QGuiApplication::applicationDisplayName());
    m_controller.reset();
    LoadINI();
    m_controller.CountdownIdle = true;
    m_displayFont = pnlView->font();
    m_displayFont.setPointSize(kDisplayPointSize);
    fitDisplayFont();
    m_controller.timerTimer(Sender::MainForm);
    syncDesktop();
}

void TMainForm::syncDesktop()
{
    const int r = m_controller.remaining;
    if (r > m_lastRemaining)
        m_countdownTotal = r + 1; // a countdown has started: its first tick has taken one second
    m_lastRemaining = r;
    m_inhibitor.setHeld(r >= 0);
    if (m_tray) {
        const bool task = m_controller.TaskMode && m_controller.TaskIndex >= 0 &&
                          m_controller.TaskIndex < QuickTaskList.size();
        m_tray->update(r, m_countdownTotal, task ? QuickTaskList.at(m_controller.TaskIndex).Caption : QString());
    }
}

void TMainForm::raiseWindow()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TMainForm::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    timer.stop();
    m_inhibitor.setHeld(false);
    m_player.StopSystemSound();
    m_player.StopSound();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing asks nothing and ends the program, also while a countdown runs.
    FormDestroy();
    event->accept();
}

void TMainForm::LoadINI()
{
    settings::LoadINI(QuickTaskList, [this](const QStringList& captions) { setTaskListItems(captions); });
}

void TMainForm::setTaskListItems(const QStringList& captions)
{
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->clear();
    lstQuickTask->addItems(captions);
    lstQuickTask->setCurrentRow(-1);
}

void TMainForm::SaveINI(const QList<int>& kept)
{
    const QList<int> moved = settings::SaveINI(QuickTaskList, kept); // a failed write changes nothing
    // A running quick-task countdown follows its task, or ends with it.
    const int running = m_controller.TaskIndex;
    if (!m_controller.TaskMode || running < 0 || running >= moved.size())
        return;
    if (moved[running] < 0)
        m_controller.taskRemoved(running);
    else
        m_controller.taskMoved(moved[running]);
    syncDesktop();
}

void TMainForm::fillQuickTaskList()
{
    QStringList captions;
    for (const TQuickTaskInfo& task : std::as_const(QuickTaskList))
        captions << task.Caption;
    setTaskListItems(captions);
}

void TMainForm::btnOptionsClick()
{
    if (!m_optionsForm)
        return;
    const int selected = lstQuickTask->currentRow();
    const bool taskRunning = m_controller.TaskMode;
    const int taskIndex = m_controller.TaskIndex;
    if (m_optionsForm->exec() == QDialog::Accepted) {
        fillQuickTaskList(); // sorted by the save, nothing selected
    } else {
        // The list is the file's again, as it was when the dialog opened.
        const QSignalBlocker blocker(lstQuickTask);
        lstQuickTask->setCurrentRow(selected);
        if (taskRunning && m_controller.TaskMode)
            m_controller.taskMoved(taskIndex);
    }
}

// ICountdownView

void TMainForm::setDisplayText(const QString& text)
{
    if (pnlView->text() == text)
        return;
    const bool sameLength = pnlView->text().size() == text.size();
    pnlView->setText(text);
    if (!sameLength)
        fitDisplayFont();
}

void TMainForm::fitDisplayFont()
{
    // Where the display face is missing, a wider one may stand in: shrink it until the text fits.
    QFont font = m_displayFont;
    const int room = pnlView->contentsRect().width() - 8;
    const int width = QFontMetrics(font).horizontalAdvance(pnlView->text());
    if (width > room)
        font.setPointSizeF(font.pointSizeF() * room / width);
    if (font != pnlView->font())
        pnlView->setFont(font);
}

void TMainForm::setDisplayColor(DisplayColor color)
{
    QPalette palette = pnlView->palette();
    const QColor wanted = color == DisplayColor::Red ? kRed : kNavy;
    if (palette.color(QPalette::WindowText) == wanted)
        return;
    palette.setColor(QPalette::WindowText, wanted);
    pnlView->setPalette(palette);
}

int TMainForm::trackPosition() const
{
    return trackTimer->value();
}

void TMainForm::setTrackPosition(int position)
{
    trackTimer->setValue(position);
}

void TMainForm::setTrackSelStart(int position)
{
    trackTimer->setSelStart(position);
}

void TMainForm::setTrackSelEnd(int position)
{
    trackTimer->setSelEnd(position);
}

int TMainForm::quickTimerIndex() const
{
    return grpQuickTimerItems->checkedId();
}

void TMainForm::clearQuickTimerSelection()
{
    QAbstractButton* checked = grpQuickTimerItems->checkedButton();
    if (!checked)
        return;
    const QSignalBlocker blocker(grpQuickTimerItems);
    grpQuickTimerItems->setExclusive(false);
    checked->setChecked(false);
    grpQuickTimerItems->setExclusive(true);
}

int TMainForm::quickTaskIndex() const
{
    return lstQuickTask->currentRow();
}

void TMainForm::clearQuickTaskSelection()
{
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->setCurrentRow(-1);
}

bool TMainForm::shutdownChecked() const
{
    return chkAlarmShutdown->isChecked();
}

bool TMainForm::repeatChecked() const
{
    return chkAlarmRepeat->isChecked();
}

bool TMainForm::timerEnabled() const
{
    return timer.isActive();
}

void TMainForm::setTimerEnabled(bool enabled)
{
    if (enabled && !m_destroyed)
        timer.start();
    else
        timer.stop();
}

bool TMainForm::windowVisible() const
{
    return isVisible();
}

void TMainForm::makeDisplayFocusedControl()
{
    pnlView->setFocus(Qt::OtherFocusReason);
}

void TMainForm::focusDisplay()
{
    pnlView->setFocus(Qt::OtherFocusReason);
    if (!isActiveWindow())
        activateWindow();
}

void TMainForm::setStatusText(const QString& text)
{
    statusbar->setPanelText(1, text);
}

// ICountdownServices

quint32 TMainForm::PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption)
{
    return m_player.PlaySoundFile(file, loop, popup, caption);
}

void TMainForm::StopSound()
{
    m_player.StopSound();
}

QString TMainForm::GetPlayStatus(quint32 channel)
{
    return m_player.GetPlayStatus(channel);
}

bool TMainForm::ShutdownSystem(quint32 flags)
{
    return m_shutdown(flags);
}

QTime TMainForm::currentTime() const
{
    return QTime::currentTime();
}

// ISoundHost

void TMainForm::showAudioError(const QString& text)
{
    Dialogs::showMessage(this, {QString(), text, Dialogs::Icon::None});
}

void TMainForm::showVersionErrorAndQuit(const QString& text)
{
    Dialogs::showMessage(nullptr, {QString(), text, Dialogs::Icon::Error});
    std::exit(0);
}

void TMainForm::showAlarmDialog(const QString& content)
{
    TAlarmDialog dialog(this, content);
    dialog.placeOver(this);
    // Also on the desktop, for a window that is buried or hidden in the tray, for as long as the
    // dialog is open.
    m_notifier.notify(gnugettext::gettext("Warning"), content);
    const auto withdraw = qScopeGuard([this] { m_notifier.withdraw(); });
    if (m_alarmRunner)
        m_alarmRunner(dialog);
    else
        dialog.exec();
}
