#pragma once

#include "common/QuickTask.h"
#include "control/CommandLine.h"
#include "control/TimerCommands.h"
#include "countdown/CountdownController.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace control {

// The bus name, object and interface of a running Brevimo on the session bus.
inline const QString kBusName = QStringLiteral("org.brevimo.Brevimo");
inline const QString kObjectPath = QStringLiteral("/org/brevimo/Brevimo");
// Timer N's own object: kObjectPath + "/Timer/N".
QString timerPath(int number);
inline const QString kInterface = QStringLiteral("org.brevimo.Brevimo1");
// The errors of a command that would change nothing.
inline const QString kNothingCounting = QStringLiteral("org.brevimo.Brevimo1.Error.NothingCounting");
inline const QString kNothingPaused = QStringLiteral("org.brevimo.Brevimo1.Error.NothingPaused");

class TimerObjects;

// One timer's countdown for outside clients: the D-Bus interface org.brevimo.Brevimo1 (its generated
// adaptor forwards here) and the command of the first instance's own command line. Owns nothing:
// every command and the two options go to the controller, and raise() brings the window forward.
// The root object also knows every timer (TimerObjects): its Timers property and NewTimer. Every
// method answers at once. Lives on the GUI thread.
class ControlService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(QList<QDBusObjectPath> Timers READ timers)
    Q_PROPERTY(QString State READ state)
    Q_PROPERTY(uint SecondsLeft READ secondsLeft)
    Q_PROPERTY(uint Length READ length)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(bool AlarmShowing READ alarmShowing)
    Q_PROPERTY(bool Repeat READ repeat WRITE setRepeat)
    Q_PROPERTY(bool Shutdown READ shutdown WRITE setShutdown)
public:
    ControlService(CountdownController& controller, const TQuickTaskList& tasks, std::function<void()> raise,
                   QObject* parent = nullptr);

    // Serves the interface on bus at path; the caller owns the bus name.
    bool exportOn(QDBusConnection bus, const QString& path = kObjectPath);
    // Withdraws the object from the bus.
    void unexport();
    // Acts on another timer from now on (the root object, when the first window has closed).
    void retarget(CountdownController& controller, std::function<void()> raise);
    // The set of timers that Timers and NewTimer answer for (the root object's).
    void setTimerObjects(TimerObjects* timers);

    // Carries out a command of the command line; a problem (an unknown task) changes nothing.
    Problem apply(const Command& command);

    // The index of the saved quick task whose caption orders like caption, or -1.
    int findTask(const QString& caption) const;

    QString state() const;
    uint secondsLeft() const;
    uint length() const;
    QString title() const;
    bool alarmShowing() const;
    bool repeat() const;
    void setRepeat(bool checked);
    bool shutdown() const;
    void setShutdown(bool checked);
    QList<QDBusObjectPath> timers() const;

public slots:
    // The interface's methods, called by the adaptor.
    void Start(uint seconds, const QString& title);
    void StartWithOptions(uint seconds, const QString& title, const QVariantMap& options);
    void StartTask(const QString& caption);
    void StartTaskWithOptions(const QString& caption, const QVariantMap& options);
    void Pause();
    void Resume();
    void Toggle();
    void Clear();
    void Raise();
    QDBusObjectPath NewTimer(const QVariantMap& options);

private:
    friend class TimerObjects;
    Problem start(int seconds, const QString& title, CountdownOptions options, const QTime& until = QTime());
    Problem startTask(const QString& caption, CountdownOptions options);
    TimerHandle handle() const;
    void replyInvalid(const Problem& problem);
    void replyRefused(Refusal refusal);
    void announce();
    void announceTimers();
    // Tells the bus that these properties of this object changed.
    void sendPropertiesChanged(const QVariantMap& changed);

    CountdownController* m_controller;
    const TQuickTaskList& m_tasks;
    std::function<void()> m_raise;
    QDBusConnection m_bus{QString()};
    QString m_path = kObjectPath;
    TimerObjects* m_timerObjects = nullptr;
    // What PropertiesChanged last announced.
    QString m_state;
    uint m_length = 0;
    QString m_title;
    bool m_alarmShowing = false;
};

// Every open timer's object on the bus, /org/brevimo/Brevimo/Timer/N, made and withdrawn as windows
// open and close. Opens new timers through its opener.
class TimerObjects : public QObject
{
    Q_OBJECT
public:
    using Timer = TimerHandle;
    // Opens a timer window named name (empty: numbered) and returns it.
    using Opener = std::function<Timer(const QString& name)>;

    TimerObjects(const TQuickTaskList& tasks, Opener opener, QObject* parent = nullptr);
    ~TimerObjects() override;

    // Serves every object on bus from now on.
    void exportOn(QDBusConnection bus);
    // The open timers, first window first: objects are made for new ones and withdrawn for gone ones.
    void setTimers(const QList<Timer>& timers);
    QList<QDBusObjectPath> paths() const;
    // Opens a timer window and returns its service.
    ControlService* open(const QString& name);
    ControlService* service(int number) const;

signals:
    // A timer opened or closed.
    void changed();

private:
    const TQuickTaskList& m_tasks;
    Opener m_opener;
    QDBusConnection m_bus{QString()};
    std::map<int, std::unique_ptr<ControlService>> m_services;
    QList<int> m_order; // first window first
};

} // namespace control
