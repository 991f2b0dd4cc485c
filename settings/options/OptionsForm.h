#pragma once

#include "settings/options/FileChooser.h"
#include "settings/options/OptionsHost.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QTimeEdit;
class QToolButton;
class TSoundNameEdit;

// The options dialog: the three default sounds, the global background switch and the quick tasks.
// Task edits, added tasks and the background switch go into the live data at once, so a running
// countdown sees them. A removed task only leaves the dialog's list: it stays in the live data, and
// a countdown started from it runs on, until OK confirms the removal. The default sounds, too, wait
// for OK, which takes a new default sound only when its own file exists (else it names the missing
// file and stays open) and writes the settings file. Every other way out reloads the settings file,
// which undoes the edits.
class TOptionsForm : public QDialog
{
    Q_OBJECT
public:
    TOptionsForm(IOptionsHost& host, IFileChooser& files, QWidget* mainWindow);

    void lstQuickTaskClick(QObject* Sender);
    void btnQuickTaskAddClick();
    void btnQuickTaskRemoveClick();
    void btnSoundStartClick(QObject* Sender);
    void btnOkClick();
    void btnCancelClick();

    void reject() override;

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

    IOptionsHost& m_host;
    IFileChooser& m_files;
    QWidget* m_mainWindow;
    // For each row of lstQuickTask, the index of its task in the live list.
    QList<int> m_rows;

    QGroupBox* grpOptionAlarmSound = nullptr;
    TSoundNameEdit* edSoundStart = nullptr;
    TSoundNameEdit* edSoundAlarm = nullptr;
    TSoundNameEdit* edSoundBack = nullptr;
    QToolButton* btnSoundStart = nullptr;
    QToolButton* btnSoundAlarm = nullptr;
    QToolButton* btnSoundBack = nullptr;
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
    QWidget* pnlDlgAction = nullptr;
    QToolButton* btnQuickTaskAdd = nullptr;
    QToolButton* btnQuickTaskRemove = nullptr;
    QCheckBox* chkSoundBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnOk = nullptr;
};

// The picker's time of day for a task's seconds; times outside a day show as its nearest end.
QTime taskTimeOfDay(qint32 seconds);
