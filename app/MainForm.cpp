#include "app/MainForm.h"

#include "app/Application.h"
#include "app/DisplayLabel.h"
#include "app/MainFormPresenter.h"
#include "app/StatusBarEx.h"
#include "app/TrackBarEx.h"
#include "app/WindowActivation.h"
#include "app/WindowImages.h"
#include "app/platform/FriendlyName.h"
#include "common/Gettext.h"
#include "common/ProgramTitle.h"
#include "common/widgets/Accessible.h"
#include "common/widgets/Placement.h"
#include "countdown/Countdown.h"
#include "countdown/Presets.h"
#include "state/RecentTimers.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCompleter>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStringListModel>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using gnugettext::N_;

// A digit typed to the window, which opens the time entry: as the keyboard writes it (on some
// layouts with Shift), from the keypad too, not as a shortcut.
bool typedDigit(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return text.size() == 1 && text.front().isDigit();
}

// The red of an entry that cannot be read, over the field's own background.
const QColor kUnreadable(255, 214, 214);

QToolButton* speedButton(QWidget* parent, const char* name, const QString& hint, int image)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setIcon(imageListIcon(image));
    return button;
}

} // namespace

bool TMainForm::trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QStringList TMainForm::quickTimerTexts()
{
    QStringList texts;
    for (const Preset& preset : kPresets)
        texts << gnugettext::gettext(preset.label);
    return texts;
}

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainForm"));
    accessible::setRole(this, QAccessible::Window);
    buildControls();
}

TMainForm::~TMainForm() = default;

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
    trackTimer->setAccessibleDescription(
        N_("Length of the countdown in minutes; it starts when the thumb is released"));
    trackTimer->setRange(0, Countdown::kTrackMax);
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
    for (int i = 0; i < int(kPresets.size()); ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(kPresets[std::size_t(i)].label), grpQuickTimer);
        item->setObjectName(QStringLiteral("grpQuickTimerItem%1").arg(i));
        grpQuickTimerItems->addButton(item, i);
        items->addWidget(item);
    }

    pnlView = new TDisplayLabel(QStringLiteral("01:23:45"), this);
    pnlView->setObjectName(QStringLiteral("pnlView"));
    pnlView->setGeometry(8, 56, 305, 90);
    // Fixed, as everything in this window is: a label whose size may change tells its parent at
    // every new text, once a second.
    pnlView->setFixedSize(pnlView->size());
    // The text changes every second and a screen reader is not to speak each one: the time is read
    // through the text interface, and the name says what the time is (the view changes it with the
    // countdown's state).
    pnlView->setAccessibleName(N_("Time of day"));
    accessible::exposeText(pnlView);
    pnlView->setAccessibleDescription(N_("The time of day, or the time left while a countdown runs"));
    pnlView->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlView->setLineWidth(2);
    pnlView->setAlignment(Qt::AlignCenter);
    pnlView->setForegroundRole(QPalette::WindowText); // not the button text of the window's background
    pnlView->setFocusPolicy(Qt::StrongFocus);
    pnlView->installEventFilter(this); // a click or Space holds and resumes the countdown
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
    lstQuickTask->installEventFilter(this); // only the user's choice starts a task
    lstQuickTask->viewport()->installEventFilter(this);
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
    statusbar->setAccessibleName(N_("Status"));

    // The time entry, in place of the display while it is open.
    edtTime = new QLineEdit(this);
    edtTime->setObjectName(QStringLiteral("edtTime"));
    edtTime->setGeometry(8, 56, 305, 60);
    QFont entryFont(QStringLiteral("Tahoma"));
    entryFont.setPixelSize(20);
    edtTime->setFont(entryFont);
    edtTime->setAlignment(Qt::AlignCenter);
    edtTime->setMaxLength(RecentTimers::kMaxLength);
    const QString hint = N_("e.g. 7m30s, 14:30, tea 5m");
    edtTime->setPlaceholderText(hint);
    edtTime->setAccessibleName(N_("Countdown to start"));
    edtTime->setAccessibleDescription(hint);
    edtTime->installEventFilter(this);
    edtTime->hide();
    lblTimeHint = new QLabel(hint, this);
    lblTimeHint->setObjectName(QStringLiteral("lblTimeHint"));
    lblTimeHint->setGeometry(8, 118, 305, 28);
    lblTimeHint->setTextFormat(Qt::PlainText);
    lblTimeHint->setAlignment(Qt::AlignCenter);
    lblTimeHint->hide();
    m_recentTimers = new QStringListModel(this);
    m_recentList = new QCompleter(m_recentTimers, this);
    m_recentList->setObjectName(QStringLiteral("recentTimers"));
    m_recentList->setWidget(edtTime);
    m_recentList->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    auto* typeTime = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    typeTime->setObjectName(QStringLiteral("timeEntryShortcut"));
    connect(typeTime, &QShortcut::activated, this, [this] { openTimeEntry(timeEntryText()); });

    auto* newTimer = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    newTimer->setObjectName(QStringLiteral("newTimerShortcut"));
    connect(newTimer, &QShortcut::activated, this, &TMainForm::newTimerRequested);

    setTabOrder(trackTimer, grpQuickTimerItems->button(0));
    for (int i = 1; i < 10; ++i)
        setTabOrder(grpQuickTimerItems->button(i - 1), grpQuickTimerItems->button(i));
    setTabOrder(grpQuickTimerItems->button(9), pnlView);
    setTabOrder(pnlView, chkAlarmShutdown);
    setTabOrder(chkAlarmShutdown, chkAlarmRepeat);
    setTabOrder(chkAlarmRepeat, lstQuickTask);
    setTabOrder(lstQuickTask, btnOptions);

    // A digit typed to any of them opens the time entry.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (w != edtTime && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

void TMainForm::FormCreate()
{
    // The program's own catalogue decides the direction: Qt's, which is there for more languages,
    // would mirror a window whose texts all stay English. Set for the whole application, so that
    // every window and dialog made from now on follows it.
    QGuiApplication::setLayoutDirection(gnugettext::textDirection());
    gnugettext::TranslateComponent(this);
    fitCaptionLeftward(chkAlarmRepeat);
    mirrorHandPlacedControls(this);
    RegisterFriendlyName(programTitle());
    setWindowTitle(programTitle());
    m_displayFont = pnlView->font();
    m_displayFont.setPointSize(kDisplayPointSize);
    fitDisplayFont();
}

void TMainForm::runHandler(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        reportError(error);
    }
}

void TMainForm::attach(MainFormPresenter& presenter)
{
    m_presenter = &presenter;
    auto& p = presenter;
    connect(trackTimer, &TTrackBarEx::changed, this, handler([&p] { p.trackTimerChange(Sender::TrackTimer); }));
    connect(trackTimer, &TTrackBarEx::keyDown, this, handler([&p] { p.trackTimerKeyDown(); }));
    connect(trackTimer, &TTrackBarEx::keyUp, this, handler([&p] { p.trackTimerKeyUp(); }));
    connect(trackTimer, &TTrackBarEx::mouseDown, this, handler([&p] { p.trackTimerMouseDown(); }));
    connect(trackTimer, &TTrackBarEx::mouseUp, this, handler([&p] { p.trackTimerMouseUp(); }));
    // Only a change of selection is a click: choosing the selected preset again does nothing.
    connect(grpQuickTimerItems, &QButtonGroup::idToggled, this, [&p](int, bool checked) {
        if (checked)
            runHandler([&p] { p.grpQuickTimerClick(Sender::QuickTimer); });
    });
    connect(btnTimerClear, &QToolButton::clicked, this, handler([&p] { p.btnTimerClearClick(Sender::TimerClear); }));
    connect(chkAlarmRepeat, &QCheckBox::toggled, this,
            [&p](bool checked) { runHandler([&p, checked] { p.chkAlarmRepeatClick(checked); }); });
    connect(chkAlarmShutdown, &QCheckBox::toggled, this,
            [&p](bool checked) { runHandler([&p, checked] { p.chkAlarmShutdownClick(checked); }); });
    connect(btnOptions, &QPushButton::clicked, this, &TMainForm::btnOptionsClick);
    // While the list of recent timers shows, Enter chooses from it.
    connect(edtTime, &QLineEdit::returnPressed, this, [this, &p] {
        if (!m_recentList->popup()->isVisible())
            runHandler([&p] { p.edtTimeEnter(); });
    });
    connect(edtTime, &QLineEdit::textEdited, this, &TMainForm::unmarkTimeEntry);
    connect(m_recentList, qOverload<const QString&>(&QCompleter::activated), this,
            [&p](const QString& text) { runHandler([&p, text] { p.edtTimeRecentChosen(text); }); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A label that takes the focus keeps its text in a rich-text control, whose layout asks for a
    // second repaint of the display after every paint; the first has drawn the whole text already.
    if (watched == pnlView && event->type() == QEvent::UpdateLater)
        return true;
    if (lstQuickTask && watched == lstQuickTask->viewport())
        return lstQuickTaskMouseEvent(event);
    if (watched == edtTime)
        return edtTimeEvent(event);
    if (event->type() == QEvent::KeyPress && typedDigit(static_cast<QKeyEvent*>(event))) {
        openTimeEntry(timeEntryText() + static_cast<QKeyEvent*>(event)->text());
        return true;
    }
    if (!m_presenter)
        return false;
    if (watched == pnlView) {
        const bool space = event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
                           !static_cast<QKeyEvent*>(event)->isAutoRepeat();
        const bool click =
            event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (space || click) {
            MainFormPresenter& p = *m_presenter;
            runHandler([&p] { p.pnlViewClick(); });
            return space;
        }
        return false;
    }
    if (watched == lstQuickTask && event->type() == QEvent::KeyPress) {
        // The list makes a row current when it merely gets the focus; a task starts only when a key
        // moves the selection or confirms it.
        const auto* key = static_cast<QKeyEvent*>(event);
        const int before = selectedTaskRow();
        const bool confirm = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        if (confirm && lstQuickTask->currentRow() >= 0) {
            selectTaskRow(lstQuickTask->currentRow());
        } else {
            {
                const QSignalBlocker blocker(lstQuickTask);
                static_cast<QObject*>(lstQuickTask)->event(event);
            }
            if (selectedTaskRow() < 0 || selectedTaskRow() == before)
                return true;
        }
        MainFormPresenter& p = *m_presenter;
        runHandler([&p] { p.lstQuickTaskClick(Sender::QuickTask); });
        return true;
    }
    return false;
}

bool TMainForm::lstQuickTaskMouseEvent(QEvent* event)
{
    // The list's selection is the task that runs. A task is chosen by a completed left click, pressed
    // and released on the same row, also the row already chosen, which restarts its task. Nothing
    // else that a mouse does reaches the list, so that no other button and no drag selects a row
    // whose task does not run.
    const auto rowAt = [this](const QMouseEvent* mouse) {
        const QModelIndex index = lstQuickTask->indexAt(mouse->position().toPoint());
        return index.isValid() ? index.row() : -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool leftAlone = mouse->button() == Qt::LeftButton && !(mouse->buttons() & ~Qt::LeftButton);
        m_pressedTaskRow = leftAlone ? rowAt(mouse) : -1;
        return true;
    }
    case QEvent::MouseButtonDblClick: // its first click has chosen the row already
        m_pressedTaskRow = -1;
        return true;
    case QEvent::MouseMove:
        return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int pressed = std::exchange(m_pressedTaskRow, -1);
        if (mouse->button() != Qt::LeftButton || pressed < 0 || rowAt(mouse) != pressed || !m_presenter)
            return true;
        selectTaskRow(pressed);
        MainFormPresenter& p = *m_presenter;
        runHandler([&p] { p.lstQuickTaskClick(Sender::QuickTask); });
        return true;
    }
    default:
        return false;
    }
}

void TMainForm::openTimeEntry(const QString& text)
{
    if (!edtTime->isVisible()) {
        m_focusBeforeEntry = focusWidget();
        edtTime->show();
        lblTimeHint->show();
        edtTime->setFocus(Qt::ShortcutFocusReason);
        pnlView->hide();
    }
    if (edtTime->text() != text) {
        edtTime->setText(text);
        unmarkTimeEntry();
    }
    edtTime->end(false);
    edtTime->setFocus(Qt::ShortcutFocusReason);
}

void TMainForm::closeTimeEntry(bool restoreFocus)
{
    if (!edtTime->isVisible() || m_closingEntry)
        return;
    // Moving the focus away would close it again.
    const QScopedValueRollback closing(m_closingEntry, true);
    if (m_recentList->popup()->isVisible())
        m_recentList->popup()->hide();
    pnlView->show();
    if (restoreFocus && edtTime->hasFocus()) {
        QWidget* back = m_focusBeforeEntry && m_focusBeforeEntry->isVisible() ? m_focusBeforeEntry : pnlView;
        back->setFocus(Qt::OtherFocusReason);
    }
    edtTime->hide();
    lblTimeHint->hide();
    edtTime->clear();
    unmarkTimeEntry();
    m_focusBeforeEntry = nullptr;
}

bool TMainForm::timeEntryOpen() const
{
    return edtTime->isVisible();
}

QString TMainForm::timeEntryText() const
{
    return timeEntryOpen() ? edtTime->text() : QString();
}

void TMainForm::markTimeEntry(const QString& reason)
{
    QPalette palette = edtTime->palette();
    palette.setColor(QPalette::Base, kUnreadable);
    edtTime->setPalette(palette);
    edtTime->setProperty("unreadable", true);
    edtTime->setAccessibleDescription(reason);
    statusbar->showMessage(reason);
}

void TMainForm::unmarkTimeEntry()
{
    if (!edtTime->property("unreadable").toBool())
        return;
    edtTime->setProperty("unreadable", false);
    edtTime->setPalette(QPalette());
    edtTime->setAccessibleDescription(lblTimeHint->text());
    statusbar->clearMessage();
}

void TMainForm::setRecentTimers(const QStringList& texts)
{
    m_recentTimers->setStringList(texts);
}

bool TMainForm::edtTimeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            closeTimeEntry();
            return true;
        }
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && key->modifiers() == Qt::NoModifier) {
            showRecentTimers(key->key() == Qt::Key_Up);
            return true;
        }
        return false;
    }
    case QEvent::FocusOut:
        // The list of recent timers takes the keys while it shows, not the focus.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            closeTimeEntry(false);
        return false;
    default:
        return false;
    }
}

void TMainForm::showRecentTimers(bool last)
{
    const int rows = m_recentTimers->rowCount();
    if (rows == 0)
        return;
    // Made the first time it shows: most windows never list anything.
    QAbstractItemView* list = m_recentList->popup();
    if (list->objectName().isEmpty()) {
        list->setObjectName(QStringLiteral("recentTimersList"));
        list->setAccessibleName(gnugettext::gettext("Recent"));
    }
    m_recentList->complete();
    list->setCurrentIndex(m_recentList->completionModel()->index(last ? rows - 1 : 0, 0));
}

void TMainForm::raiseWindow()
{
    bringForward(*this);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The owner decides whether a running countdown is given up; it closes the window again once the
    // user has said so.
    if (!m_closed && m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    if (!m_closed) {
        m_closed = true;
        emit closing();
    }
    event->accept();
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    emit moved();
}

void TMainForm::setTaskListItems(const QStringList& captions)
{
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->clear();
    lstQuickTask->addItems(captions);
    lstQuickTask->setCurrentRow(-1);
}

int TMainForm::selectedTaskRow() const
{
    const QListWidgetItem* item = lstQuickTask->currentItem();
    return item && item->isSelected() ? lstQuickTask->row(item) : -1;
}

void TMainForm::selectTaskRow(int row)
{
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->setCurrentRow(row);
}

void TMainForm::btnOptionsClick()
{
    if (m_optionsRunner)
        m_optionsRunner();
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
