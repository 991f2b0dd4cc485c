#pragma once

#include "common/QuickTask.h"
#include "settings/options/OptionsHost.h"

#include <vector>

class CountdownController;
class QDialog;
class TMainForm;

// The quick tasks and the settings file as every timer window and the options dialog share them:
// loads and saves, refills each window's list box, and keeps every running task countdown on its
// task when a save changes the list. The options dialog edits a copy of the saved list; every other
// client (the windows' lists, the tray, commands) sees the saved list only. Each window's Options
// button opens the one dialog through it.
class TaskListHost : public IOptionsHost
{
public:
    TaskListHost(TQuickTaskList& tasks, TMainForm& window, CountdownController& controller);

    // The options dialog, created after the main window.
    void setOptionsForm(QDialog* form) { m_optionsForm = form; }
    // Opens the options dialog, modal to the first window, and returns at once; what the Options
    // button does.
    void btnOptionsClick();
    // The same from any window: the dialog opens over it. While the dialog is open it only comes to
    // the front: there is one list, edited in one dialog.
    void openOptions(TMainForm& window);
    // Refills every window's list box from the saved tasks; each running task's row stays selected.
    void fillQuickTaskList();
    // Another timer window shares the list from now on; its list box is filled at once.
    void addWindow(TMainForm& window, CountdownController& controller);
    // The window is closing: it no longer follows the list.
    void removeWindow(TMainForm& window);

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
    struct Client
    {
        TMainForm* window;
        CountdownController* controller;
    };
    void fill(const Client& client);

    TMainForm& m_window; // the first one, which owns the dialog when no other has it
    std::vector<Client> m_clients;
    QDialog* m_optionsForm = nullptr;
};
