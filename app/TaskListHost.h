#pragma once

#include "common/QuickTask.h"
#include "settings/options/OptionsHost.h"

class CountdownController;
class QDialog;
class TMainForm;

// The quick tasks and the settings file as the main window and the options dialog share them: loads
// and saves, refills the window's list box, and keeps a running task countdown on its task while the
// dialog edits the list. The Options button runs the dialog through it.
class TaskListHost : public IOptionsHost
{
public:
    TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller);

    // The options dialog, created after the main window.
    void setOptionsForm(QDialog* form) { m_optionsForm = form; }
    // Runs the options dialog modally; what the Options button does.
    void btnOptionsClick();
    // Refills the window's list box from the tasks, with nothing selected.
    void fillQuickTaskList();

    TQuickTaskList& quickTasks() override { return m_tasks; }
    void LoadINI() override;
    void SaveINI(const QList<int>& kept) override;
    QIcon quickTaskImage(int index) const override;
    void showError(const std::exception& error) override;

private:
    TQuickTaskList& m_tasks;
    TMainForm& m_window;
    CountdownController& m_controller;
    QDialog* m_optionsForm = nullptr;
};
