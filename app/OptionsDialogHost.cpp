/*
 * Opens one shared dialog over whichever window asks, making it on demand and moving it between
 * parents.
 */
#include "app/OptionsDialogHost.h"

#include "app/Application.h"
#include "app/WindowImages.h"

#include <QDialog>

void OptionsDialogHost::openOptions(QWidget& window)
{
    if (!m_optionsForm && m_maker)
        m_optionsForm = m_maker(m_home ? m_home.data() : &window);
    if (!m_optionsForm)
        return;
    if (m_optionsForm->isVisible()) {
        m_optionsForm->raise();
        m_optionsForm->activateWindow();
        return;
    }
    // Passing the flags on keeps it a window of its own; setParent() with the parent alone would
    // embed it.
    if (m_optionsForm->parentWidget() != &window)
        m_optionsForm->setParent(&window, m_optionsForm->windowFlags());
    m_optionsForm->open();
}

void OptionsDialogHost::windowClosing(QWidget& window)
{
    // A deleted parent deletes its children, so the dialog moves out first; the home window keeps
    // it.
    if (m_optionsForm && m_optionsForm->parentWidget() == &window && &window != m_home) {
        m_optionsForm->hide();
        m_optionsForm->setParent(m_home, m_optionsForm->windowFlags());
    }
}

QIcon OptionsDialogHost::quickTaskImage(int index) const
{
    return imageListIcon(index);
}

void OptionsDialogHost::showError(const std::exception& error)
{
    reportError(error);
}
