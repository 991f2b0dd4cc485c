#pragma once

#include "common/QuickTask.h"
#include "settings/options/FileChooser.h"
#include "settings/options/OptionsHost.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QToolButton;
class Settings;
class TSoundNameEdit;

// The options dialog: the four default sounds, the alarm's defaults (snooze length, warning before
// the end, volume, fade-in, the sound's own end), the global background switch and the quick tasks,
// each with its own alarm settings and command. The tasks are edited in a draft of the saved list,
// taken when the dialog opens: added, removed and edited tasks reach the settings (and the countdowns,
// the windows' lists, the commands) only with OK, which writes the settings file. The default sounds
// and the alarm's defaults, too, wait for OK, which takes a new default sound only when its own file
// exists (else it names the missing file and stays open). The background switch changes the setting
// at once. Every other way out reads the sounds again from the settings file, which undoes the
// switch. Beside a task's command the dialog says why it would not run: a settings file that others
// may change, or a command that does not split into words.
class TOptionsForm : public QDialog
{
    Q_OBJECT
public:
    TOptionsForm(IOptionsHost& host, Settings& settings, IFileChooser& files, QWidget* mainWindow);

    void lstQuickTaskClick(QObject* Sender);
    void btnQuickTaskAddClick();
    void btnQuickTaskRemoveClick();
    void btnSoundStartClick(QObject* Sender);
    void btnOkClick();
    void btnCancelClick();

    void reject() override;
    // The tasks as the dialog shows them, edited but not yet saved.
    const TQuickTaskList& draft() const { return m_draft; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void FormShow();
    // The selected task, or null when none is selected.
    TQuickTaskInfo* selectedTask();
    void fillDetailPanel(int row);
    void clearDetailPanel();
    // What is said beside the selected task's command.
    void showCommandProblem();

    IOptionsHost& m_host;
    Settings& m_settings;
    IFileChooser& m_files;
    QWidget* m_mainWindow;
    TQuickTaskList m_draft;
    // For each row of lstQuickTask, the index of its task in the draft.
    QList<int> m_rows;

    QGroupBox* grpOptionAlarmSound = nullptr;
    TSoundNameEdit* edSoundStart = nullptr;
    TSoundNameEdit* edSoundAlarm = nullptr;
    TSoundNameEdit* edSoundBack = nullptr;
    TSoundNameEdit* edSoundWarn = nullptr;
    QToolButton* btnSoundStart = nullptr;
    QToolButton* btnSoundAlarm = nullptr;
    QToolButton* btnSoundBack = nullptr;
    QToolButton* btnSoundWarn = nullptr;
    QGroupBox* grpOptionAlarm = nullptr;
    QSpinBox* spnSnooze = nullptr;
    QSpinBox* spnWarnBefore = nullptr;
    QSpinBox* spnVolume = nullptr;
    QSpinBox* spnFadeIn = nullptr;
    QSpinBox* spnStopAfter = nullptr;
    QGroupBox* grpOptionQuickTask = nullptr;
    QListWidget* lstQuickTask = nullptr;
    QWidget* pnlTaskDetail = nullptr;
    TSoundNameEdit* edTaskCaption = nullptr;
    TSoundNameEdit* edTaskSound = nullptr;
    QToolButton* btnTaskSound = nullptr;
    TSoundNameEdit* edTaskBack = nullptr;
    QToolButton* btnTaskBack = nullptr;
    QCheckBox* chkTaskBack = nullptr;
    QTimeEdit* dtpTaskTimer = nullptr;
    QCheckBox* chkTaskLoop = nullptr;
    QCheckBox* chkTaskPopup = nullptr;
    QSpinBox* spnTaskWarn = nullptr;
    QSpinBox* spnTaskVolume = nullptr;
    QSpinBox* spnTaskFadeIn = nullptr;
    QSpinBox* spnTaskStopAfter = nullptr;
    QLineEdit* edTaskCommand = nullptr;
    QLabel* lblTaskCommandProblem = nullptr;
    QWidget* pnlDlgAction = nullptr;
    QToolButton* btnQuickTaskAdd = nullptr;
    QToolButton* btnQuickTaskRemove = nullptr;
    QCheckBox* chkSoundBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
};

// The picker's time of day for a task's seconds; times outside a day show as its nearest end.
QTime taskTimeOfDay(qint32 seconds);
