#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon: its tooltip gives the time left and the quick task's caption, its picture shows the
// fraction left, and its menu shows or hides the window, starts a quick timer, a quick task or a
// recent timer, or holds, resumes or clears; it opens another timer window, and with several it lists
// each with its time left, to hold or resume, clear or show. The menu only asks; its owner carries the
// request out.
class TTrayIcon : public QObject
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> toggleWindow;
        std::function<bool()> windowShown;
        std::function<void(int)> startQuickTimer;
        std::function<void(int)> startQuickTask;
        std::function<QStringList()> quickTasks;
        std::function<void()> clear;
        // Whether a countdown runs or is held, and holding or letting it go on.
        enum class Pause { None, Running, Paused };
        std::function<Pause()> pauseState;
        std::function<void()> togglePause;
        // Another timer window.
        std::function<void()> newTimer;
        // The timer windows, listed when there are several: what the menu says of each.
        struct Entry
        {
            QString text; // its name and time left
            Pause pause = Pause::None;
        };
        std::function<QList<Entry>()> timers;
        enum class TimerCommand { TogglePause, Clear, Show };
        std::function<void(int index, TimerCommand command)> timerCommand;
        // A recent timer chosen, by its text (setRecent()).
        std::function<void(const QString& text)> startRecent;
    };

    // quickTimers: the item texts of the quick timers, in their order.
    TTrayIcon(const QStringList& quickTimers, Actions actions, QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Shows the state: remaining < 0 for no countdown; total is the countdown's whole length.
    void update(int remaining, int total, const QString& caption);
    // The recent timers that "Recent" offers, most recent first, as they were typed.
    void setRecent(const QStringList& texts);

    QString toolTip() const;
    QMenu* menu() const { return m_menu; }
    // The icon on the tray now, or null: on Windows the notifications are its balloons.
    static QSystemTrayIcon* shown();
    // The part of the picture's wedge that is left, 0..kFractionSteps; -1 without a countdown.
    int shownFraction() const { return m_shownFraction; }
    static constexpr int kFractionSteps = 60; // the picture changes at most sixty times a countdown

private:
    void buildMenu();
    // Brings the changing items up to date: the window's state and the quick tasks.
    void fillMenu();
    void fillTimers();

    Actions m_actions;
    QStringList m_quickTimers;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_toggleWindow = nullptr;
    QAction* m_pause = nullptr;
    QMenu* m_tasks = nullptr;
    QMenu* m_recentMenu = nullptr;
    QStringList m_recent;
    QAction* m_timersEnd = nullptr; // the timers' sub-menus stand before it
    // One sub-menu a timer, made when first needed and kept: a cleared menu keeps its sub-menus.
    QList<QMenu*> m_timerMenus;
    int m_shownRemaining = -2;
    int m_shownFraction = -2; // nothing shown yet
    QString m_shownCaption;
};

// The tooltip for a state: "Brevimo", or "Brevimo" with a line "Take a Nap: 00:24:59 left". Plain text:
// the caption is on the second line, where no tray takes it for markup.
QString trayToolTip(int remaining, const QString& caption);
