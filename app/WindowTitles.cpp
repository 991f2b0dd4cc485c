#include "app/WindowTitles.h"

#include <algorithm>

void WindowTitles::release()
{
    if (m_holds == 0 || --m_holds > 0)
        return;
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [window, title] : waiting)
        if (window)
            setNow(*window, title);
}

void WindowTitles::set(QWidget& window, const QString& title)
{
    if (m_holds == 0) {
        setNow(window, title);
        return;
    }
    // A window's later title within the hold replaces its earlier one, also one equal to what it
    // shows now.
    const auto it = std::find_if(m_waiting.begin(), m_waiting.end(), [&](const auto& w) { return w.first == &window; });
    if (it != m_waiting.end())
        it->second = title;
    else
        m_waiting.emplace_back(&window, title);
}

void WindowTitles::setNow(QWidget& window, const QString& title)
{
    if (window.windowTitle() != title)
        window.setWindowTitle(title);
}
