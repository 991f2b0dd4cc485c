#include "app/TaskListHost.h"

#include "app/MainForm.h"
#include "countdown/CountdownController.h"
#include "settings/SettingsFile.h"

#include <QDialog>
#include <QScopeGuard>

TaskListHost::TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller)
    : m_tasks(tasks), m_window(window), m_controller(controller)
{
}

void TaskListHost::LoadINI()
{
    settings::LoadINI(m_tasks, [this](const QStringList& captions) { m_window.setTaskListItems(captions); });
}

void TaskListHost::SaveINI()
{
    // The save sorts the list; a running quick-task countdown follows its task to its new place.
    const bool following =
        m_controller.TaskMode && m_controller.TaskIndex >= 0 && m_controller.TaskIndex < m_tasks.size();
    const TQuickTaskInfo running = following ? m_tasks.at(m_controller.TaskIndex) : TQuickTaskInfo();
    // Also when the write fails: the list is sorted before it is written.
    const auto follow = qScopeGuard([&] {
        if (following)
            m_controller.taskMoved(int(m_tasks.indexOf(running)));
    });
    settings::SaveINI(m_tasks);
}

void TaskListHost::taskRemoved(int index)
{
    m_controller.taskRemoved(index);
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
