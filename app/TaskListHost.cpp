#include "app/TaskListHost.h"

#include "app/Application.h"
#include "app/MainForm.h"
#include "countdown/CountdownController.h"
#include "settings/SettingsFile.h"

#include <QDialog>

TaskListHost::TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller)
    : m_tasks(tasks), m_window(window), m_controller(controller)
{
}

void TaskListHost::loadSettings()
{
    settings::LoadINI(m_tasks, [this](const QStringList&) { fillQuickTaskList(); });
    m_draft = m_tasks;
}

void TaskListHost::LoadINI()
{
    // Undoes the dialog's edits: the sound settings as the file has them, the copy as the saved list.
    // The saved list itself stays: a countdown may be running one of its tasks.
    TQuickTaskList fromFile = m_tasks;
    settings::LoadINI(fromFile, [](const QStringList&) {});
    m_draft = m_tasks;
}

void TaskListHost::SaveINI(const QList<int>& kept)
{
    TQuickTaskList saved = m_draft;
    const QList<int> moved = settings::SaveINI(saved, kept); // a failed write changes nothing
    // Indices of the copy beyond the saved list are tasks added in the dialog: no countdown runs them.
    m_tasks = saved;
    m_draft = saved;
    m_controller.tasksChanged(moved);
    fillQuickTaskList();
}

QIcon TaskListHost::quickTaskImage(int index) const
{
    return TMainForm::imageListIcon(index);
}

void TaskListHost::fillQuickTaskList()
{
    QStringList captions;
    for (const TQuickTaskInfo& task : std::as_const(m_tasks))
        captions << task.Caption;
    m_window.setTaskListItems(captions);
    m_window.selectTaskRow(m_controller.runningTask());
}

void TaskListHost::btnOptionsClick()
{
    if (!m_optionsForm || m_optionsForm->isVisible())
        return;
    m_draft = m_tasks;
    m_optionsForm->open();
}

void TaskListHost::showError(const std::exception& error)
{
    reportError(error);
}
