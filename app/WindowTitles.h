#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

// The window titles that change during one tick, handed to the window system together once every
// countdown has ticked. Under X11 each title comes back as property events that wake Qt's event
// reader: titles sent in one burst come back in one, titles sent one at a time between each
// window's other work come back one by one. Outside a tick a title is set at once.
class WindowTitles
{
public:
    // From now until the matching release(), titles wait; holds may nest.
    void hold() { ++m_holds; }
    // Ends a hold; the last one sets the waiting titles, in the order they came.
    void release();
    // The title that window shows, now or when the hold ends; a window gone by then is passed by.
    void set(QWidget& window, const QString& title);
    // Gives window its title now, where it has another.
    static void setNow(QWidget& window, const QString& title);

private:
    int m_holds = 0;
    std::vector<std::pair<QPointer<QWidget>, QString>> m_waiting;
};
