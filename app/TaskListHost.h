#pragma once

#include "common/QuickTask.h"
#include "settings/options/OptionsHost.h"

class CountdownController;
class QDialog;
class TMainForm;

// The quick tasks and the settings file as the main window and the options dialog share them: loads
// and saves, refills the window's list box, and keeps a running task countdown on its task when a
// save changes the list. The options dialog edits a copy of the saved list; every other client (the
// window's list, the tray, commands) sees the saved list only. The Options button opens the dialog
// through it.
class TaskListHost : public IOptionsHost
{
public:
    TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller);

    // The options dialog, created after the main window.
    void setOptionsForm(QDialog* form) { m_optionsForm = form; }
    // Opens the options dialog, modal to the main window, and returns at once; what the Options
    // button does.
    void btnOptionsClick();
    // Refills the window's list box from the saved tasks; the running task's row stays selected.
    void fillQuickTaskList();

    TQuickTaskList& quickTasks() override { return m_draft; }
    void LoadINI() override;
    void SaveINI(const QList<int>& kept) override;
    QIcon quickTaskImage(int index) const override;
    void showError(const std::exception& error) override;

    // Reads the settings file into the saved list and the sound settings, as at start-up.
    void loadSettings();

private:
    TQuickTaskList& m_tasks;
    TQuickTaskList m_draft; // what the options dialog edits
    TMainForm& m_window;
    CountdownController& m_controller;
    QDialog* m_optionsForm = nullptr;
};
