#include "app/TaskListHost.h"

#include "app/Application.h"
#include "app/MainForm.h"
#include "countdown/CountdownController.h"
#include "settings/SettingsFile.h"

#include <QDialog>

TaskListHost::TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller)
    : m_tasks(tasks), m_window(window), m_clients{{&window, &controller}}
{
}

void TaskListHost::addWindow(TMainForm& window, CountdownController& controller)
{
    m_clients.push_back({&window, &controller});
    fill(m_clients.back());
}

void TaskListHost::removeWindow(TMainForm& window)
{
    std::erase_if(m_clients, [&window](const Client& c) { return c.window == &window; });
    // The dialog must not go with a window that is deleted: it returns to the first one.
    if (m_optionsForm && m_optionsForm->parentWidget() == &window && &window != &m_window) {
        m_optionsForm->hide();
        m_optionsForm->setParent(&m_window, m_optionsForm->windowFlags());
    }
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
    // A window's tick or a countdown's end may run meanwhile: the list of windows is copied.
    const std::vector<Client> clients = m_clients;
    for (const Client& c : clients)
        c.controller->tasksChanged(moved);
    fillQuickTaskList();
}

QIcon TaskListHost::quickTaskImage(int index) const
{
    return TMainForm::imageListIcon(index);
}

void TaskListHost::fillQuickTaskList()
{
    for (const Client& c : m_clients)
        fill(c);
}

void TaskListHost::fill(const Client& client)
{
    QStringList captions;
    for (const TQuickTaskInfo& task : std::as_const(m_tasks))
        captions << task.Caption;
    client.window->setTaskListItems(captions);
    client.window->selectTaskRow(client.controller->runningTask());
}

void TaskListHost::btnOptionsClick()
{
    openOptions(m_window);
}

void TaskListHost::openOptions(TMainForm& window)
{
    if (!m_optionsForm)
        return;
    if (m_optionsForm->isVisible()) {
        m_optionsForm->raise();
        m_optionsForm->activateWindow();
        return;
    }
    if (m_optionsForm->parentWidget() != &window)
        m_optionsForm->setParent(&window, m_optionsForm->windowFlags());
    m_draft = m_tasks;
    m_optionsForm->open();
}

void TaskListHost::showError(const std::exception& error)
{
    reportError(error);
}
