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

void TaskListHost::LoadINI()
{
    settings::LoadINI(m_tasks, [this](const QStringList& captions) { m_window.setTaskListItems(captions); });
}

void TaskListHost::SaveINI(const QList<int>& kept)
{
    const QList<int> moved = settings::SaveINI(m_tasks, kept); // a failed write changes nothing
    // A running quick-task countdown follows its task, or ends with it.
    const int running = m_controller.TaskIndex;
    if (!m_controller.TaskMode || running < 0 || running >= moved.size())
        return;
    if (moved[running] < 0)
        m_controller.taskRemoved(running);
    else
        m_controller.taskMoved(moved[running]);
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
}

void TaskListHost::btnOptionsClick()
{
    if (!m_optionsForm)
        return;
    const int selected = m_window.selectedTaskRow();
    const bool taskRunning = m_controller.TaskMode;
    const int taskIndex = m_controller.TaskIndex;
    if (m_optionsForm->exec() == QDialog::Accepted) {
        fillQuickTaskList(); // sorted by the save, nothing selected
    } else {
        // The list is the file's again, as it was when the dialog opened.
        m_window.selectTaskRow(selected);
        if (taskRunning && m_controller.TaskMode)
            m_controller.taskMoved(taskIndex);
    }
}

void TaskListHost::showError(const std::exception& error)
{
    reportError(error);
}
