#pragma once

#include "settings/options/OptionsHost.h"

#include <QDialog>
#include <QPointer>

#include <functional>

// The one options dialog of the program, opened from any timer window: over that window, and while
// it is open, only brought to the front (there is one task list, edited in one dialog). A window that
// closes gives the dialog back to the first window.
class OptionsDialogHost : public IOptionsHost
{
public:
    // The window that owns the dialog when no other has it.
    void setHome(QWidget* home) { m_home = home; }

    // The options dialog, or how to make it: it is made when it first opens, so that a program that
    // never shows it keeps none in memory. The maker gives the window it opens over.
    void setOptionsForm(QDialog* form) { m_optionsForm = form; }
    void setOptionsFormMaker(std::function<QDialog*(QWidget* parent)> maker) { m_maker = std::move(maker); }
    QDialog* optionsForm() const { return m_optionsForm; }
    // Opens the options dialog over window, modal to it, and returns at once: what the Options button
    // does.
    void openOptions(QWidget& window);
    // window is closing: the dialog must not go with it.
    void windowClosing(QWidget& window);

    void showError(const std::exception& error) override;
    QIcon quickTaskImage(int index) const override;

private:
    QPointer<QWidget> m_home;
    QPointer<QDialog> m_optionsForm;
    std::function<QDialog*(QWidget* parent)> m_maker;
};
