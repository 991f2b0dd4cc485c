#include "settings/options/OptionsForm.h"

#include "common/AppError.h"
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
#include <QTimeEdit>
#include <QToolButton>

#include <vector>

namespace {

using gnugettext::N_;

QLabel* label(const QString& text, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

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
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(place);
    return b;
}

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
    fitCaptionLeftward(chkTaskLoop);
    fitCaptionLeftward(chkTaskPopup);
    for (QLabel* caption : grpOptionAlarmSound->findChildren<QLabel*>())
        fitCaptionLeftward(caption);
    for (QWidget* container : {static_cast<QWidget*>(this), static_cast<QWidget*>(grpOptionAlarmSound),
                               static_cast<QWidget*>(grpOptionQuickTask), pnlTaskDetail, pnlDlgAction,
                               pnlDlgAction->findChild<QWidget*>(QStringLiteral("pnlQuickTask"))})
        mirrorHandPlacedControls(container);
}

void TOptionsForm::buildControls()
{
    setWindowTitle(N_("Options"));
    setModal(true);
    setFixedSize(429, 396);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    const QIcon folder = m_host.quickTaskImage(5);

    grpOptionAlarmSound = new QGroupBox(N_("Default Sound"), this);
    grpOptionAlarmSound->setObjectName(QStringLiteral("grpOptionAlarmSound"));
    grpOptionAlarmSound->setGeometry(8, 8, 413, 104);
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
                        {"edSoundBack", "btnSoundBack", N_("Back:"), 71, &edSoundBack, &btnSoundBack}};
    for (const Row& row : rows) {
        *row.editField = edit(row.edit, grpOptionAlarmSound, 51, row.y, 322);
        label(row.caption, grpOptionAlarmSound, 8, row.y + 3, 42, 15)->setBuddy(*row.editField);
        *row.buttonField = imageButton(row.button, folder, grpOptionAlarmSound, QRect(379, row.y, 23, 22));
    }

    grpOptionQuickTask = new QGroupBox(N_("Quick Task"), this);
    grpOptionQuickTask->setObjectName(QStringLiteral("grpOptionQuickTask"));
    grpOptionQuickTask->setGeometry(8, 112, 413, 234);
    lstQuickTask = new TUserChoiceList(grpOptionQuickTask);
    lstQuickTask->setObjectName(QStringLiteral("lstQuickTask"));
    lstQuickTask->setAccessibleName(N_("Quick Task"));
    lstQuickTask->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQuickTask->setGeometry(2, 15, 133, 217);

    pnlTaskDetail = new QWidget(grpOptionQuickTask);
    pnlTaskDetail->setObjectName(QStringLiteral("pnlTaskDetail"));
    pnlTaskDetail->setGeometry(141, 15, 270, 217);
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

    pnlDlgAction = new QWidget(this);
    pnlDlgAction->setObjectName(QStringLiteral("pnlDlgAction"));
    pnlDlgAction->setGeometry(11, 349, 407, 44);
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
    for (QToolButton* browse : {btnSoundStart, btnSoundAlarm, btnSoundBack, btnTaskSound, btnTaskBack}) {
        browse->setAccessibleName(N_("Browse for a sound file"));
        browse->setToolTip(N_("Browse for a sound file"));
    }
    chkSoundBack = check("chkSoundBack", N_("Play Back"), pnlDlgAction, QRect(124, 8, 98, 28));
    btnCancel = new QPushButton(N_("Cancel"), pnlDlgAction);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(225, 8, 75, 28);
    btnCancel->setAutoDefault(false);
    btnOk = new QPushButton(N_("Ok"), pnlDlgAction);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(324, 8, 75, 28);
    btnOk->setDefault(true);

    const QList<QWidget*> order = {btnOk,       btnCancel,    chkSoundBack,  edSoundStart, edSoundAlarm,
                                   edSoundBack, lstQuickTask, edTaskCaption, edTaskSound,  dtpTaskTimer,
                                   chkTaskLoop, chkTaskPopup, edTaskBack,    chkTaskBack};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TOptionsForm::connectEvents()
{
    connect(lstQuickTask, &QListWidget::currentRowChanged, this, [this] { lstQuickTaskClick(lstQuickTask); });
    connect(edTaskCaption, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (TQuickTaskInfo* task = selectedTask()) {
            task->Caption = text;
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
    connect(chkSoundBack, &QCheckBox::toggled, this, [this](bool on) { m_settings.setPlayBackground(on); });
    connect(btnQuickTaskAdd, &QToolButton::clicked, this, &TOptionsForm::btnQuickTaskAddClick);
    connect(btnQuickTaskRemove, &QToolButton::clicked, this, &TOptionsForm::btnQuickTaskRemoveClick);
    for (QToolButton* browse : {btnSoundStart, btnSoundAlarm, btnSoundBack, btnTaskSound, btnTaskBack})
        connect(browse, &QToolButton::clicked, this, [this, browse] { btnSoundStartClick(browse); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // A failed save is reported here and keeps the dialog open: nothing may be thrown through
        // the button's signal.
        try {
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
    if (!event->spontaneous()) {
        FormShow();
        // Centred over the main window, on its screen, every time it opens.
        if (m_mainWindow)
            centreWindowOn(this, m_mainWindow->frameGeometry(), m_mainWindow->screen());
    }
    QDialog::showEvent(event);
}

void TOptionsForm::FormShow()
{
    const SoundSettings& sounds = m_settings.sounds();
    edSoundStart->setText(sounds.SoundStart);
    edSoundAlarm->setText(sounds.SoundAlarm);
    edSoundBack->setText(sounds.SoundBack);
    {
        const QSignalBlocker blocker(chkSoundBack);
        chkSoundBack->setChecked(sounds.SoundPlayBG);
    }
    {
        const QSignalBlocker blocker(lstQuickTask);
        lstQuickTask->clear();
        m_rows.clear();
        m_draft = m_settings.tasks();
        for (int i = 0; i < m_draft.size(); ++i) {
            lstQuickTask->addItem(m_draft[i].Caption);
            m_rows.append(i);
        }
    }
    if (lstQuickTask->count() > 0)
        lstQuickTask->setCurrentRow(0); // fills the panel as a click does
}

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

void TOptionsForm::fillDetailPanel(int row)
{
    const TQuickTaskInfo task = m_draft.at(m_rows.at(row));
    // The controls show the task; writing them back would store the same values, except for a time
    // the picker cannot show, which must stay as it is until the user sets the picker.
    std::vector<QSignalBlocker> blockers;
    for (QObject* control : std::initializer_list<QObject*>{edTaskCaption, edTaskSound, dtpTaskTimer, chkTaskLoop,
                                                            chkTaskPopup, edTaskBack, chkTaskBack})
        blockers.emplace_back(control);
    edTaskCaption->setText(task.Caption);
    edTaskSound->setText(task.Sound);
    dtpTaskTimer->setTime(taskTimeOfDay(task.Time));
    chkTaskLoop->setChecked(task.Loop);
    chkTaskPopup->setChecked(task.Popup);
    edTaskBack->setText(task.Back);
    chkTaskBack->setChecked(task.PlayBG);
    pnlTaskDetail->setEnabled(true);
}

void TOptionsForm::clearDetailPanel()
{
    edTaskCaption->clear();
    edTaskSound->clear();
    edTaskBack->clear();
    dtpTaskTimer->setTime(QTime(0, 0, 0));
    chkTaskLoop->setChecked(false);
    chkTaskPopup->setChecked(false);
    chkTaskBack->setChecked(false);
    pnlTaskDetail->setEnabled(false);
}

void TOptionsForm::btnQuickTaskAddClick()
{
    TQuickTaskInfo task;
    task.Caption = gnugettext::gettext("New Task");
    task.Time = 300;
    m_draft.append(task);
    m_rows.append(int(m_draft.size() - 1));
    const QSignalBlocker blocker(lstQuickTask);
    lstQuickTask->addItem(task.Caption);
}

void TOptionsForm::btnQuickTaskRemoveClick()
{
    const int i = lstQuickTask->currentRow();
    if (i < 0 || i >= m_rows.size())
        return;
    // Until OK the task stays in the saved list, where a countdown may be using it.
    m_rows.removeAt(i);
    {
        const QSignalBlocker blocker(lstQuickTask);
        delete lstQuickTask->takeItem(i);
        lstQuickTask->setCurrentRow(-1);
    }
    if (!m_rows.isEmpty())
        lstQuickTask->setCurrentRow(i > 0 ? i - 1 : 0);
    else
        clearDetailPanel();
}

void TOptionsForm::btnSoundStartClick(QObject* Sender)
{
    TSoundNameEdit* target = Sender == btnSoundStart   ? edSoundStart
                             : Sender == btnSoundAlarm ? edSoundAlarm
                             : Sender == btnSoundBack  ? edSoundBack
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

    const QString dir = files.soundFolder(target->text());
    if (QDir(dir).exists())
        setup.folder = dir;

    m_files.chooseFile(this, setup, [target, files](const QString& name) {
        if (!name.isEmpty())
            target->setText(files.soundNameForChosenFile(QDir::toNativeSeparators(name)));
    });
}

void TOptionsForm::btnOkClick()
{
    SoundSettings sounds = m_settings.sounds();
    DefaultSoundFiles defaults = m_settings.defaults();
    struct Default
    {
        TSoundNameEdit* edit;
        QString& setting;
        QString& defaultFile;
    };
    const Default rows[] = {{edSoundStart, sounds.SoundStart, defaults.DefaultStartFile},
                            {edSoundAlarm, sounds.SoundAlarm, defaults.DefaultAlarmFile},
                            {edSoundBack, sounds.SoundBack, defaults.DefaultBackFile}};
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
        if (take.last() || text == d.setting || refused)
            continue;
        refused = d.edit;
        missing = file;
    }
    if (refused) {
        refused->setFocus(Qt::OtherFocusReason);
        refused->selectAll();
        throw AppError(
            gnugettext::format(gnugettext::gettext("The sound file \"%s\" does not exist"), {missing}).toStdString());
    }
    for (int i = 0; i < 3; ++i) {
        if (!take[i])
            continue;
        const QString text = rows[i].edit->text();
        rows[i].setting = text;
        if (!text.isEmpty())
            rows[i].defaultFile = text;
    }
    // Throws when the file cannot be written: nothing has changed then, and the dialog stays open.
    m_settings.SaveINI(m_draft, m_rows, sounds, defaults);
}

void TOptionsForm::btnCancelClick()
{
    m_settings.reloadSounds();
}

void TOptionsForm::reject()
{
    // Cancel, Escape, the close box: every change goes.
    btnCancelClick();
    QDialog::reject();
}
