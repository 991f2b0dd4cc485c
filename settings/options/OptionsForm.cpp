/*
 * Builds the options dialog and carries its values between the controls and Settings. Showing the
 * dialog makes FormShow copy the saved sounds, alarm values and tasks into the boxes and into
 * m_draft, a working copy of the tasks. The task controls edit the draft as the user types, always
 * through selectedTask(), which finds the task by way of m_rows, the list that maps a visible row
 * to a draft index. The default sounds and alarm numbers stay in their boxes until btnOkClick
 * checks the sound files and passes everything to SaveINI in one call. The constructor has to
 * build the controls before it connects, translates and mirrors them.
 */
#include "settings/options/OptionsForm.h"

#include "common/AppError.h"
#include "common/CommandWords.h"
#include "common/DurationText.h"
#include "common/Gettext.h"
#include "common/widgets/Placement.h"
#include "common/widgets/UserChoiceList.h"
#include "settings/Settings.h"
#include "settings/SoundResolution.h"
#include "settings/options/SoundNameEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

#include <vector>

namespace {

using gnugettext::N_;

// Under a command without a problem: how it is written.
QString commandHint()
{
    return gnugettext::gettext("A program and its arguments, split into words as a shell splits them; {title} "
                               "stands for the caption.");
}

QLabel* label(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// The height is fixed at 21, so callers pass only a position and a width. The object name is what
// findChild and the tests of a form can look a control up by.
TSoundNameEdit* edit(const char* name, QWidget* parent, int x, int y, int w)
{
    auto* e = new TSoundNameEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 21);
    return e;
}

QToolButton* imageButton(const char* name, const QIcon& icon, QWidget* parent, const QRect& place)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    // Clicking the button leaves the keyboard focus in the box the user was editing, and Tab
    // passes the button by. That is why these buttons are missing from the tab order set at the
    // end of buildControls.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(place);
    return b;
}

// A whole number with its unit; special, when given, stands for the lowest value.
QSpinBox* spin(const char* name, QWidget* parent, const QRect& place, int low, int high, const QString& suffix,
               const QString& special = QString())
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setRange(low, high);
    box->setSuffix(suffix);
    // Qt shows this text in place of the number and suffix when the box is at its minimum. With a
    // range from 0 and the text "Off", 0 reads "Off" and 1 reads "1 min"; an empty text leaves the
    // minimum shown as a number.
    box->setSpecialValueText(special);
    return box;
}

// A label for the control beside it, which a screen reader names after it.
QLabel* caption(const QString& text, QWidget* buddy, const QRect& place)
{
    // The label goes into the buddy's own parent, so place is in the same coordinates as the
    // control's geometry. The buddy must therefore already have its parent when this is called.
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setGeometry(place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
}

// A task's own setting, or -1 (the spin box's "Default") for the default.
int ownOrDefault(const std::optional<int>& value)
{
    // Inverse of fromSpin: an unset value becomes -1 and comes back unset, while 0 stays 0 both
    // ways. A volume of 0 is thus a setting of the task's own and not a request for the default.
    return value ? *value : -1;
}

// Takes any negative number for "Default". The boxes that use it have -1 as their minimum, so -1
// is the one negative value they can deliver.
std::optional<int> fromSpin(int value)
{
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

// With captionLeft the box is laid out right to left, which puts the text on the left of the tick
// mark, whatever the language.
QCheckBox* check(const char* name, const QString& text, QWidget* parent, const QRect& place, bool captionLeft = false)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(place);
    if (captionLeft)
        c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

} // namespace

// Turns a task's length in seconds into a time the picker can hold, since a QTime ends at
// 23:59:59. 3725 gives 1:02:05, a negative length gives 0:00:00, and 86400 or more gives 23:59:59.
// The clamped result is for display: fillDetailPanel keeps it from being written back to the task.
QTime taskTimeOfDay(qint32 seconds)
{
    if (seconds < 0)
        return QTime(0, 0, 0);
    if (seconds >= 86400)
        return QTime(23, 59, 59);
    return QTime(seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

TOptionsForm::TOptionsForm(IOptionsHost& host, Settings& settings, IFileChooser& files, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                              Qt::WindowSystemMenuHint),
      m_host(host), m_settings(settings), m_files(files), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("OptionsForm"));
    buildControls();
    connectEvents();
    // FormCreate
    gnugettext::TranslateComponent(this);
    // Done after the translation, because the room a caption needs depends on the text it finally
    // shows.
    fitCaptionLeftward(chkTaskLoop);
    fitCaptionLeftward(chkTaskPopup);
    for (QLabel* caption : grpOptionAlarmSound->findChildren<QLabel*>())
        fitCaptionLeftward(caption);
    // These are the containers whose children buildControls places by fixed coordinates, with no
    // layout to mirror them. pnlQuickTask is a local there and not a member, so it is found by its
    // object name; renaming it in one place alone would put a null in this list. A new container
    // with hand-placed controls belongs here too.
    for (QWidget* container :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(grpOptionAlarmSound),
          static_cast<QWidget*>(grpOptionAlarm), static_cast<QWidget*>(grpOptionQuickTask), pnlTaskDetail, pnlDlgAction,
          pnlDlgAction->findChild<QWidget*>(QStringLiteral("pnlQuickTask"))})
        mirrorHandPlacedControls(container);
}

// Creates the controls at fixed positions inside a window of fixed size, so a control that grows
// or moves needs its neighbours moved by hand. No values are loaded here; FormShow does that at
// each opening.
void TOptionsForm::buildControls()
{
    setWindowTitle(N_("Options"));
    setModal(true);
    // Within a screen of 1024 x 600 with its frame and a panel.
    setFixedSize(716, 512);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    const QIcon folder = m_host.quickTaskImage(5);

    grpOptionAlarmSound = new QGroupBox(N_("Default Sound"), this);
    grpOptionAlarmSound->setObjectName(QStringLiteral("grpOptionAlarmSound"));
    grpOptionAlarmSound->setGeometry(8, 8, 404, 132);
    // One line of the default sound group: a label, a name box and a browse button. The last two
    // fields point at the form's members, because those members get their controls while the loop
    // below runs, after the table is made.
    struct Row
    {
        const char* edit;
        const char* button;
        QString caption;
        int y;
        TSoundNameEdit** editField;
        QToolButton** buttonField;
    };
    const Row rows[] = {{"edSoundStart", "btnSoundStart", N_("Start:"), 17, &edSoundStart, &btnSoundStart},
                        {"edSoundAlarm", "btnSoundAlarm", N_("Alarm:"), 44, &edSoundAlarm, &btnSoundAlarm},
                        {"edSoundBack", "btnSoundBack", N_("Back:"), 71, &edSoundBack, &btnSoundBack},
                        {"edSoundWarn", "btnSoundWarn", N_("Warning:"), 98, &edSoundWarn, &btnSoundWarn}};
    for (const Row& row : rows) {
        *row.editField = edit(row.edit, grpOptionAlarmSound, 100, row.y, 264);
        // The offset of 3 centres a label 15 high on a box 21 high: (21 - 15) / 2. The first row's
        // box is at 17 and its label at 20.
        label(row.caption, grpOptionAlarmSound, 8, row.y + 3, 91, 15)->setBuddy(*row.editField);
        *row.buttonField = imageButton(row.button, folder, grpOptionAlarmSound, QRect(370, row.y, 23, 22));
    }

    // What every alarm does that is not a quick task's own.
    const QString minutes = gnugettext::gettext(" min");
    const QString seconds = gnugettext::gettext(" s");
    const QString percent = gnugettext::gettext(" %");
    const QString off = gnugettext::gettext("Off");
    const QString never = gnugettext::gettext("Never");
    grpOptionAlarm = new QGroupBox(N_("Alarm"), this);
    grpOptionAlarm->setObjectName(QStringLiteral("grpOptionAlarm"));
    grpOptionAlarm->setGeometry(420, 8, 288, 132);
    spnSnooze = spin("spnSnooze", grpOptionAlarm, QRect(190, 17, 90, 21), 1, 60, minutes);
    spnWarnBefore =
        spin("spnWarnBefore", grpOptionAlarm, QRect(190, 40, 90, 21), 0, AlarmSettings::kMaxMinutes, minutes, off);
    spnVolume = spin("spnVolume", grpOptionAlarm, QRect(190, 63, 90, 21), 0, 100, percent);
    spnFadeIn = spin("spnFadeIn", grpOptionAlarm, QRect(190, 86, 90, 21), 0, 60, seconds);
    spnStopAfter =
        spin("spnStopAfter", grpOptionAlarm, QRect(190, 109, 90, 21), 0, AlarmSettings::kMaxMinutes, minutes, never);
    caption(N_("Snooze length"), spnSnooze, QRect(8, 20, 180, 15));
    caption(N_("Warn before the end"), spnWarnBefore, QRect(8, 43, 180, 15));
    caption(N_("Alarm volume"), spnVolume, QRect(8, 66, 180, 15));
    caption(N_("Fade in"), spnFadeIn, QRect(8, 89, 180, 15));
    caption(N_("Stop the sound after"), spnStopAfter, QRect(8, 112, 180, 15));

    grpOptionQuickTask = new QGroupBox(N_("Quick Task"), this);
    grpOptionQuickTask->setObjectName(QStringLiteral("grpOptionQuickTask"));
    grpOptionQuickTask->setGeometry(8, 144, 700, 314);
    lstQuickTask = new TUserChoiceList(grpOptionQuickTask);
    lstQuickTask->setObjectName(QStringLiteral("lstQuickTask"));
    lstQuickTask->setAccessibleName(N_("Quick Task"));
    lstQuickTask->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQuickTask->setGeometry(2, 15, 150, 297);

    pnlTaskDetail = new QWidget(grpOptionQuickTask);
    pnlTaskDetail->setObjectName(QStringLiteral("pnlTaskDetail"));
    pnlTaskDetail->setGeometry(158, 15, 540, 297);
    // Disabled until fillDetailPanel shows a task, so nothing can be typed that has no task to go
    // to.
    pnlTaskDetail->setEnabled(false);
    edTaskCaption = edit("edTaskCaption", pnlTaskDetail, 8, 25, 253);
    label(N_("Caption: "), pnlTaskDetail, 8, 9, 200, 15)->setBuddy(edTaskCaption);
    edTaskSound = edit("edTaskSound", pnlTaskDetail, 8, 68, 224);
    label(N_("Sound: "), pnlTaskDetail, 8, 52, 200, 15)->setBuddy(edTaskSound);
    btnTaskSound = imageButton("btnTaskSound", folder, pnlTaskDetail, QRect(238, 68, 23, 22));
    edTaskBack = edit("edTaskBack", pnlTaskDetail, 8, 116, 224);
    label(N_("Back:"), pnlTaskDetail, 8, 100, 200, 15)->setBuddy(edTaskBack);
    btnTaskBack = imageButton("btnTaskBack", folder, pnlTaskDetail, QRect(238, 116, 23, 22));
    chkTaskBack = check("chkTaskBack", N_("Play Back"), pnlTaskDetail, QRect(8, 143, 97, 17));
    auto* lblTaskTime = label(N_("Timer:"), pnlTaskDetail, 8, 166, 95, 20);
    lblTaskTime->setObjectName(QStringLiteral("lblTaskTime"));
    lblTaskTime->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dtpTaskTimer = new QTimeEdit(QTime(0, 5, 0), pnlTaskDetail);
    dtpTaskTimer->setObjectName(QStringLiteral("dtpTaskTimer"));
    dtpTaskTimer->setGeometry(8, 185, 97, 21);
    dtpTaskTimer->setDisplayFormat(longTimeFormat());
    lblTaskTime->setBuddy(dtpTaskTimer);
    chkTaskLoop = check("chkTaskLoop", N_("Loop Sound"), pnlTaskDetail, QRect(161, 166, 97, 17), true);
    chkTaskPopup = check("chkTaskPopup", N_("Popup Message"), pnlTaskDetail, QRect(161, 189, 97, 17), true);

    // The task's own alarm; "Default" leaves a value to the alarm's defaults above.
    const QString byDefault = gnugettext::gettext("Default");
    // This box has no "Default": its minimum is 0 and reads "Off". The three below it start at -1,
    // which reads "Default", so that 0 remains a value a task can choose for itself.
    spnTaskWarn =
        spin("spnTaskWarn", pnlTaskDetail, QRect(440, 25, 92, 21), 0, AlarmSettings::kMaxMinutes, minutes, off);
    spnTaskVolume = spin("spnTaskVolume", pnlTaskDetail, QRect(440, 52, 92, 21), -1, 100, percent, byDefault);
    spnTaskFadeIn = spin("spnTaskFadeIn", pnlTaskDetail, QRect(440, 79, 92, 21), -1, 60, seconds, byDefault);
    spnTaskStopAfter = spin("spnTaskStopAfter", pnlTaskDetail, QRect(440, 106, 92, 21), -1, AlarmSettings::kMaxMinutes,
                            minutes, byDefault);
    caption(N_("Warn before the end"), spnTaskWarn, QRect(276, 25, 162, 21));
    caption(N_("Alarm volume"), spnTaskVolume, QRect(276, 52, 162, 21));
    caption(N_("Fade in"), spnTaskFadeIn, QRect(276, 79, 162, 21));
    caption(N_("Stop the sound after"), spnTaskStopAfter, QRect(276, 106, 162, 21));
    edTaskCommand = new QLineEdit(pnlTaskDetail);
    edTaskCommand->setObjectName(QStringLiteral("edTaskCommand"));
    edTaskCommand->setGeometry(8, 231, 524, 21);
    label(N_("Run at expiry"), pnlTaskDetail, 8, 215, 524, 15)->setBuddy(edTaskCommand);
    // Under the command: how it is written, or why it would not run.
    lblTaskCommandProblem = new QLabel(commandHint(), pnlTaskDetail);
    lblTaskCommandProblem->setObjectName(QStringLiteral("lblTaskCommandProblem"));
    // A file name in the reason may look like markup.
    lblTaskCommandProblem->setTextFormat(Qt::PlainText);
    lblTaskCommandProblem->setWordWrap(true);
    lblTaskCommandProblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTaskCommandProblem->setGeometry(8, 256, 524, 39);

    pnlDlgAction = new QWidget(this);
    pnlDlgAction->setObjectName(QStringLiteral("pnlDlgAction"));
    pnlDlgAction->setGeometry(11, 465, 694, 44);
    auto* pnlQuickTask = new QWidget(pnlDlgAction);
    pnlQuickTask->setObjectName(QStringLiteral("pnlQuickTask"));
    pnlQuickTask->setGeometry(8, 8, 110, 28);
    btnQuickTaskAdd = imageButton("btnQuickTaskAdd", m_host.quickTaskImage(0), pnlQuickTask, QRect(2, 2, 23, 24));
    btnQuickTaskAdd->setToolTip(N_("Add Task"));
    btnQuickTaskAdd->setAccessibleName(N_("Add Task"));
    btnQuickTaskRemove =
        imageButton("btnQuickTaskRemove", m_host.quickTaskImage(1), pnlQuickTask, QRect(25, 2, 23, 24));
    btnQuickTaskRemove->setToolTip(N_("Remove Task"));
    btnQuickTaskRemove->setAccessibleName(N_("Remove Task"));
    for (QToolButton* browse : {btnSoundStart, btnSoundAlarm, btnSoundBack, btnSoundWarn, btnTaskSound, btnTaskBack}) {
        browse->setAccessibleName(N_("Browse for a sound file"));
        browse->setToolTip(N_("Browse for a sound file"));
    }
    chkSoundBack = check("chkSoundBack", N_("Play Back"), pnlDlgAction, QRect(411, 8, 98, 28));
    btnCancel = new QPushButton(N_("Cancel"), pnlDlgAction);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(512, 8, 75, 28);
    // A push button in a dialog is otherwise auto-default and would become the default button
    // while it has the focus. Without this, Enter on a focused Cancel would drop the changes.
    btnCancel->setAutoDefault(false);
    btnOk = new QPushButton(N_("Ok"), pnlDlgAction);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(611, 8, 75, 28);
    btnOk->setDefault(true);

    const QList<QWidget*> order = {btnOk,        btnCancel,     chkSoundBack,  edSoundStart,     edSoundAlarm,
                                   edSoundBack,  edSoundWarn,   spnSnooze,     spnWarnBefore,    spnVolume,
                                   spnFadeIn,    spnStopAfter,  lstQuickTask,  edTaskCaption,    edTaskSound,
                                   dtpTaskTimer, chkTaskLoop,   chkTaskPopup,  edTaskBack,       chkTaskBack,
                                   spnTaskWarn,  spnTaskVolume, spnTaskFadeIn, spnTaskStopAfter, edTaskCommand};
    // Links each control to the one before it. The pairs have to be made from front to back, since
    // a later call moves its second control to just behind the first.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Wires the controls to the draft. The task handlers ask selectedTask() at the moment of the
// change and do nothing when no row is selected, so they hold no pointer to a task between
// signals.
void TOptionsForm::connectEvents()
{
    // currentRowChanged comes for the mouse, the keyboard and setCurrentRow alike, so whichever
    // way the selection moves, the panel is filled by the same path.
    connect(lstQuickTask, &QListWidget::currentRowChanged, this, [this] { lstQuickTaskClick(lstQuickTask); });
    connect(edTaskCaption, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TQuickTaskInfo* task = selectedTask()) {
            task->Caption = text;
            // The list shows the caption as well and must follow the edit. currentItem() is not
            // null here, because selectedTask() has just found a valid current row.
            lstQuickTask->currentItem()->setText(text);
        }
    });
    connect(edTaskSound, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Sound = text;
    });
    connect(edTaskBack, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Back = text;
    });
    connect(dtpTaskTimer, &QTimeEdit::timeChanged, this, [this](const QTime& time) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Time = time.hour() * 3600 + time.minute() * 60 + time.second();
    });
    connect(chkTaskLoop, &QCheckBox::toggled, this, [this](bool on) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Loop = on;
    });
    connect(chkTaskPopup, &QCheckBox::toggled, this, [this](bool on) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Popup = on;
    });
    connect(chkTaskBack, &QCheckBox::toggled, this, [this](bool on) {
        if (TQuickTaskInfo* task = selectedTask())
            task->PlayBG = on;
    });
    // Connects a number box to one field of the selected task. The store function is copied into
    // the connection, so the short lambdas passed below may go out of scope at once.
    const auto storeNumber = [this](QSpinBox* box, auto store) {
        connect(box, &QSpinBox::valueChanged, this, [this, store](int value) {
            if (TQuickTaskInfo* task = selectedTask())
                store(*task, value);
        });
    };
    storeNumber(spnTaskWarn, [](TQuickTaskInfo& task, int value) { task.Warn = value; });
    storeNumber(spnTaskVolume, [](TQuickTaskInfo& task, int value) { task.Volume = fromSpin(value); });
    storeNumber(spnTaskFadeIn, [](TQuickTaskInfo& task, int value) { task.FadeIn = fromSpin(value); });
    storeNumber(spnTaskStopAfter, [](TQuickTaskInfo& task, int value) { task.StopAfter = fromSpin(value); });
    connect(edTaskCommand, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TQuickTaskInfo* task = selectedTask())
            task->Command = text;
        // Runs even when no task is selected, so that the line under the box also returns to the
        // hint when clearDetailPanel empties the command.
        showCommandProblem();
    });
    // Unlike the other controls, this one reaches m_settings at the click and not at OK. Leaving
    // by Cancel therefore has something to take back, which btnCancelClick does by reloading the
    // sounds.
    connect(chkSoundBack, &QCheckBox::toggled, this, [this](bool on) { m_settings.setPlayBackground(on); });
    connect(btnQuickTaskAdd, &QToolButton::clicked, this, &TOptionsForm::btnQuickTaskAddClick);
    connect(btnQuickTaskRemove, &QToolButton::clicked, this, &TOptionsForm::btnQuickTaskRemoveClick);
    for (QToolButton* browse : {btnSoundStart, btnSoundAlarm, btnSoundBack, btnSoundWarn, btnTaskSound, btnTaskBack})
        connect(browse, &QToolButton::clicked, this, [this, browse] { btnSoundStartClick(browse); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A failed save is reported here and keeps the dialog open: nothing may be thrown through
        // the button's signal.
        try {
            // Both a refused sound name and a failed write arrive as exceptions. The return in the
            // handler skips accept(), so the boxes and the draft stay as the user left them for
            // another try.
            btnOkClick();
        } catch (const std::exception& error) {
            m_host.showError(error);
            return;
        }
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TOptionsForm::reject);
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Loading again then would overwrite edits that are not yet saved, so only a show
    // made by the program fills the form.
    if (!event->spontaneous()) {
        FormShow();
        // Centred over the main window, on its screen, every time it opens.
        if (m_mainWindow)
            centreWindowOn(this, m_mainWindow->frameGeometry(), m_mainWindow->screen());
    }
    QDialog::showEvent(event);
}

// Loads the form afresh, dropping whatever an earlier opening left in the draft. The list and
// m_rows are rebuilt together, since row n of the one must always belong to entry n of the other.
void TOptionsForm::FormShow()
{
    const SoundSettings& sounds = m_settings.sounds();
    edSoundStart->setText(sounds.SoundStart);
    edSoundAlarm->setText(sounds.SoundAlarm);
    edSoundBack->setText(sounds.SoundBack);
    edSoundWarn->setText(sounds.SoundWarn);
    {
        // Setting the tick would otherwise fire toggled and send the value just read straight back
        // into m_settings.
        const QSignalBlocker blocker(chkSoundBack);
        chkSoundBack->setChecked(sounds.SoundPlayBG);
    }
    const AlarmSettings& alarm = m_settings.alarm();
    spnSnooze->setValue(alarm.SnoozeMinutes);
    spnWarnBefore->setValue(alarm.WarnMinutes);
    spnVolume->setValue(alarm.Volume);
    spnFadeIn->setValue(alarm.FadeIn);
    spnStopAfter->setValue(alarm.StopAfter);
    {
        // Keeps the row handler quiet while the list, m_rows and m_draft are out of step. The
        // block ends before setCurrentRow(0), whose signal is needed to fill the panel.
        const QSignalBlocker blocker(lstQuickTask);
        lstQuickTask->clear();
        m_rows.clear();
        m_draft = m_settings.tasks();
        for (int i = 0; i < m_draft.size(); ++i) {
            lstQuickTask->addItem(m_draft[i].Caption);
            // At opening the map is plain: row i is task i. It departs from that once a task is
            // removed.
            m_rows.append(i);
        }
    }
    if (lstQuickTask->count() > 0)
        lstQuickTask->setCurrentRow(0); // fills the panel as a click does
    showCommandProblem();
}

// Finds the task behind the current row, or null when no row is current. With three tasks and the
// middle one removed, m_rows is {0, 2}, so row 1 gives task 2. The pointer leads into m_draft and
// may dangle after an append there, so use it at once and don't store it.
TQuickTaskInfo* TOptionsForm::selectedTask()
{
    const int row = lstQuickTask->currentRow();
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    const int i = m_rows[row];
    return i < m_draft.size() ? &m_draft[i] : nullptr;
}

void TOptionsForm::lstQuickTaskClick(QObject* Sender)
{
    if (Sender != lstQuickTask || !selectedTask())
        return;
    fillDetailPanel(lstQuickTask->currentRow());
}

// Shows the task of a row. The row must be valid in m_rows, which lstQuickTaskClick makes sure of
// through selectedTask().
void TOptionsForm::fillDetailPanel(int row)
{
    const TQuickTaskInfo task = m_draft.at(m_rows.at(row));
    // The controls show the task; writing them back would store the same values, except for a time
    // the picker cannot show, which must stay as it is until the user sets the picker.
    std::vector<QSignalBlocker> blockers;
    // The blockers live until the function returns and so cover all the setters below. A task of
    // 90000 seconds shows as 23:59:59 and keeps its 90000; a number outside a box's range is
    // likewise shown clamped and left alone in the draft. A new task control has to be added to
    // this list.
    for (QObject* control : std::initializer_list<QObject*>{
             edTaskCaption, edTaskSound, dtpTaskTimer, chkTaskLoop, chkTaskPopup, edTaskBack, chkTaskBack, spnTaskWarn,
             spnTaskVolume, spnTaskFadeIn, spnTaskStopAfter, edTaskCommand})
        blockers.emplace_back(control);
    edTaskCaption->setText(task.Caption);
    edTaskSound->setText(task.Sound);
    dtpTaskTimer->setTime(taskTimeOfDay(task.Time));
    chkTaskLoop->setChecked(task.Loop);
    chkTaskPopup->setChecked(task.Popup);
    edTaskBack->setText(task.Back);
    chkTaskBack->setChecked(task.PlayBG);
    spnTaskWarn->setValue(task.Warn);
    spnTaskVolume->setValue(ownOrDefault(task.Volume));
    spnTaskFadeIn->setValue(ownOrDefault(task.FadeIn));
    spnTaskStopAfter->setValue(ownOrDefault(task.StopAfter));
    edTaskCommand->setText(task.Command);
    pnlTaskDetail->setEnabled(true);
    // Needed as a call of its own, because the blocked command box did not send the signal that
    // would have updated the line.
    showCommandProblem();
}

// Chooses the line under the command box. A command of nothing but spaces counts as none and gets
// the hint. Otherwise the reason that concerns the whole file comes before a fault in the
// command's own words, because mending the words would not make it run.
void TOptionsForm::showCommandProblem()
{
    const QString command = edTaskCommand->text();
    QString problem;
    if (!command.trimmed().isEmpty()) {
        // A file that others may change supplies no command, however well it splits.
        const settings::FileTrust& trust = m_settings.commandTrust();
        problem = !trust.trusted ? trust.reason : commandwords::problemText(commandwords::split(command).problem);
    }
    lblTaskCommandProblem->setText(problem.isEmpty() ? commandHint() : problem);
    // The line is a separate label, so its text is repeated as the box's description for a screen
    // reader, which would not read it with the box.
    edTaskCommand->setAccessibleDescription(lblTaskCommandProblem->text());
}

// Empties the panel when the last row is gone. The signals are not blocked, yet no task is
// blanked: m_rows is already empty, so selectedTask() gives null and the handlers store nothing.
// Called with a row still selected, it would wipe that task's fields in the draft.
void TOptionsForm::clearDetailPanel()
{
    edTaskCaption->clear();
    edTaskSound->clear();
    edTaskBack->clear();
    dtpTaskTimer->setTime(QTime(0, 0, 0));
    chkTaskLoop->setChecked(false);
    chkTaskPopup->setChecked(false);
    chkTaskBack->setChecked(false);
    spnTaskWarn->setValue(0);
    spnTaskVolume->setValue(-1);
    spnTaskFadeIn->setValue(-1);
    spnTaskStopAfter->setValue(-1);
    edTaskCommand->clear();
    pnlTaskDetail->setEnabled(false);
}

// Appends a task of 300 seconds, five minutes, and leaves the selection where it was. The list
// signals are blocked while the row is added, so the panel goes on showing the same task.
void TOptionsForm::btnQuickTaskAddClick()
{
    TQuickTaskInfo task;
    task.Caption = gnugettext::gettext("New Task");
    task.Time = 300;
    m_draft.append(task);
    // The index is the end of the draft, not of the list. If the draft held four tasks and one row
    // was removed, the new task is draft entry 4 at list row 3.
    m_rows.append(int(m_draft.size() - 1));
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->addItem(task.Caption);
}

// Takes the row out of the list and of m_rows but leaves the task in m_draft, so the indices held
// by the other rows stay right. SaveINI gets both lists, and m_rows tells it which tasks remain
// and in what order.
void TOptionsForm::btnQuickTaskRemoveClick()
{
    const int i = lstQuickTask->currentRow();
    if (i < 0 || i >= m_rows.size())
        return;
    // Until OK the task stays in the saved list, where a countdown may be using it.
    m_rows.removeAt(i);
    {
        const QSignalBlocker blocker(lstQuickTask);
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lstQuickTask->takeItem(i);
        // Taking out the current item makes Qt pick another, perhaps the very row chosen below.
        // setCurrentRow would then see no change and send no signal, and the panel would go on
        // showing the removed task. Going through -1 makes the next call a real change. Removing
        // row 2 selects row 1; removing row 0 selects the new row 0.
        lstQuickTask->setCurrentRow(-1);
    }
    if (!m_rows.isEmpty())
        lstQuickTask->setCurrentRow(i > 0 ? i - 1 : 0);
    else
        clearDetailPanel();
}

// One handler for all the browse buttons: the sender decides which box gets the name. A sender it
// doesn't know is ignored.
void TOptionsForm::btnSoundStartClick(QObject* Sender)
{
    TSoundNameEdit* target = Sender == btnSoundStart   ? edSoundStart
                             : Sender == btnSoundAlarm ? edSoundAlarm
                             : Sender == btnSoundBack  ? edSoundBack
                             : Sender == btnSoundWarn  ? edSoundWarn
                             : Sender == btnTaskSound  ? edTaskSound
                             : Sender == btnTaskBack   ? edTaskBack
                                                       : nullptr;
    if (!target)
        return;
    const SoundResolution files = m_settings.resolution();
    FileDialogSetup setup;
    setup.title = gnugettext::gettext("Select Sound File");
    setup.defaultSuffix = QStringLiteral("wav");
    setup.filter = gnugettext::gettext("Sound Files(*.wav;*.mp3;*.ogg)");
    setup.folder = files.appPath();

    // Opens where the present sound lies, so that a neighbouring file is easy to pick. When that
    // folder does not exist, the program's folder set above stays.
    const QString dir = files.soundFolder(target->text());
    if (QDir(dir).exists())
        setup.folder = dir;

    // The answer comes after this function has returned, so files is captured by value. A
    // cancelled dialog gives an empty name and leaves the box alone. For a task's box, setText
    // fires textChanged, which carries the new name into the draft.
    m_files.chooseFile(this, setup, [target, files](const QString& name) {
        if (!name.isEmpty())
            target->setText(files.soundNameForChosenFile(QDir::toNativeSeparators(name)));
    });
}

// Checks all the sound names first, then applies them, then saves. It works on copies of the
// sounds and defaults, so a throw on the way leaves the settings as they were.
void TOptionsForm::btnOkClick()
{
    SoundSettings sounds = m_settings.sounds();
    DefaultSoundFiles defaults = m_settings.defaults();
    // Ties a box to its setting and its default file. The two references lead into the local
    // copies above, so writing through a row changes what SaveINI is given, even though the table
    // is const.
    struct Default
    {
        TSoundNameEdit* edit;
        QString& setting;
        QString& defaultFile;
    };
    const Default rows[] = {{edSoundStart, sounds.SoundStart, defaults.DefaultStartFile},
                            {edSoundAlarm, sounds.SoundAlarm, defaults.DefaultAlarmFile},
                            {edSoundBack, sounds.SoundBack, defaults.DefaultBackFile},
                            {edSoundWarn, sounds.SoundWarn, defaults.DefaultWarnFile}};
    // A name is taken only when its own file exists. One that merely fell back to the default file
    // would become the fallback itself, and every later sound of its kind would be looked for under
    // a name that names nothing. A new name whose file is missing is refused by name (the first such
    // one, whose box gets the focus) and the dialog stays open; a name that was already the setting
    // keeps it quietly. An empty box stands for the default file, which stays the fallback.
    const SoundResolution files = m_settings.resolution();
    QList<bool> take;
    TSoundNameEdit* refused = nullptr;
    QString missing;
    for (const Default& d : rows) {
        const QString text = d.edit->text();
        const QString file = files.ownSoundFile(text.isEmpty() ? d.defaultFile : text);
        take << soundFileExists(file);
        // Passes over a name that exists, one that is unchanged, and any after the first refusal.
        // If the setting is already "a.wav" and that file has gone, leaving the box alone is
        // accepted; typing a missing "b.wav" is refused.
        if (take.last() || text == d.setting || refused)
            continue;
        refused = d.edit;
        missing = file;
    }
    if (refused) {
        refused->setFocus(Qt::OtherFocusReason);
        refused->selectAll();
        // The message names the file that was looked for, which for an emptied box is the default
        // file. The OK handler catches this and shows it.
        throw AppError(
            gnugettext::format(gnugettext::gettext("The sound file \"%s\" does not exist"), {missing}).toStdString());
    }
    // Reached when nothing was refused. A row not taken here is an unchanged name whose file is
    // missing; its setting and its default both stay as they were.
    for (qsizetype i = 0; i < take.size(); ++i) {
        if (!take[i])
            continue;
        const QString text = rows[i].edit->text();
        rows[i].setting = text;
        // An empty box is stored as an empty setting but must not replace the default file, or
        // there would be no name left to fall back to.
        if (!text.isEmpty())
            rows[i].defaultFile = text;
    }
    AlarmSettings alarm;
    alarm.SnoozeMinutes = spnSnooze->value();
    alarm.WarnMinutes = spnWarnBefore->value();
    alarm.Volume = spnVolume->value();
    alarm.FadeIn = spnFadeIn->value();
    alarm.StopAfter = spnStopAfter->value();
    // Throws when the file cannot be written: nothing has changed then, and the dialog stays open.
    m_settings.SaveINI(m_draft, m_rows, sounds, defaults, alarm);
}

// Reloads the sounds to undo what the background tick box has already put into m_settings. The
// tasks need no undoing: their edits are in m_draft, which FormShow replaces at the next opening.
void TOptionsForm::btnCancelClick()
{
    m_settings.reloadSounds();
}

// The Cancel button is connected here and not to btnCancelClick, so that all ways of leaving
// without saving share one path. OK goes through accept() and does not reload.
void TOptionsForm::reject()
{
    // Cancel, Escape, the close box: every change goes.
    btnCancelClick();
    QDialog::reject();
}
