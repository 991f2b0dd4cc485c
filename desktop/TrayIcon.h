#pragma once

#include <QImage>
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
//
// A tray that another program shows (a StatusNotifierItem host) reads the menu's layout before it
// tells the program that the menu opens, and reads the whole item again at each change of the tool
// tip. So the menu is kept complete as things change, not when it opens, and there the tool tip
// gives the time left in whole minutes, rounded up, so that it changes once a minute.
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

    // Shows the state: remaining < 0 for no countdown; total is the countdown's whole length; timer
    // names the timer shown, when there are several (empty: the program's name heads the tool tip).
    // Called every second; the picture and the tool tip change only when what they show does.
    void update(int remaining, int total, const QString& caption, const QString& timer = QString());
    // Brings the menu up to date with the timers, their names and states, the window's state and the
    // quick tasks. The owner calls it whenever one of them changes: a timer opens or closes, a
    // countdown starts, is held, resumed or cleared, ends, or gets another title; the window shows or
    // hides; the tasks are saved. Not needed for a second that passes: the time left in the entries is
    // brought up to date as the menu opens.
    void timersChanged();
    // The recent timers that "Recent" offers, most recent first, as they were typed.
    void setRecent(const QStringList& texts);

    QString toolTip() const;
    QMenu* menu() const { return m_menu; }
    // The icon on the tray now, or null: on Windows the notifications are its balloons.
    static QSystemTrayIcon* shown();
    // The part of the picture's wedge that is left, 0..kFractionSteps; -1 without a countdown.
    int shownFraction() const { return m_shownFraction; }
    static constexpr int kFractionSteps = 60; // the picture changes at most sixty times a countdown
    // Whether the tool tip gives whole minutes: where the tray is another program's.
    bool toolTipInMinutes() const { return m_minutes; }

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
    QStringList m_shownTasks; // the captions in m_tasks
    QMenu* m_recentMenu = nullptr;
    QStringList m_recent;
    QAction* m_timersEnd = nullptr; // the timers' sub-menus stand before it
    // One sub-menu a timer, made when first needed and kept: a cleared menu keeps its sub-menus.
    QList<QMenu*> m_timerMenus;
    int m_shownFraction = -2; // nothing shown yet
    bool m_minutes = false;
};

// The tooltip for a state: "Brevimo", or "Brevimo" with a line "Take a Nap: 00:24:59 left", or with
// inMinutes "Take a Nap: 25 min left" (rounded up: "1 min" in the last minute). With several timers,
// timer heads it instead of the program's name ("Brevimo (2)"). Plain text: the caption is on the
// second line, where no tray takes it for markup.
QString trayToolTip(int remaining, const QString& caption, bool inMinutes = false, const QString& timer = QString());

// The tray's picture, a stopwatch whose red wedge is the fraction left (0..kFractionSteps; -1 for no
// countdown), drawn at size x size pixels: its navy ring and crown are edged in white, so that one or
// the other stands out on a light panel and on a dark one.
QImage trayPicture(int fraction, int size);
