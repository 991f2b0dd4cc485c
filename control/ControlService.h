#pragma once

#include "control/CommandLine.h"
#include "control/TimerCommands.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class Settings;
class Timer;
class TimerList;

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
inline const QString kNoAlarm = QStringLiteral("org.brevimo.Brevimo1.Error.NoAlarm");

class TimerObjects;

// One timer's countdown for outside clients: the D-Bus interface org.brevimo.Brevimo1 (its generated
// adaptor forwards here) and the command of the first instance's own command line. Owns nothing:
// every command and the two options go to the timer's countdown, and raise brings its window
// forward. Every object also knows every timer (TimerObjects): the Timers property and NewTimer.
// Every method answers at once. Lives on the GUI thread.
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
    ControlService(Timer& timer, const Settings& settings, control::Raise raise, QObject* parent = nullptr);

    // Serves the interface on bus at path; the caller owns the bus name.
    bool exportOn(QDBusConnection bus, const QString& path = kObjectPath);
    // Withdraws the object from the bus.
    void unexport();
    // Acts on another timer from now on (the root object, when the first one has closed).
    void retarget(Timer& timer);
    Timer& timer() const { return *m_timer; }
    // The set of timers that Timers and NewTimer answer for.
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
    void Snooze(uint seconds);
    void Raise();
    QDBusObjectPath NewTimer(const QVariantMap& options);
    void AddRecent(const QString& text);

private:
    friend class TimerObjects;
    Problem start(int seconds, const QString& title, CountdownOptions options, const QTime& until = QTime(),
                  bool tomorrow = false);
    Problem startTask(const QString& caption, CountdownOptions options);
    void follow();
    void replyInvalid(const Problem& problem);
    void replyRefused(Refusal refusal);
    void announceTimers();
    // Tells the bus that this property of this object changed, with the seconds left beside it.
    void announce(const QString& property, const QVariant& value);
    void sendPending();
    void sendPropertiesChanged(const QVariantMap& changed);

    Timer* m_timer;
    const Settings& m_settings;
    control::Raise m_raise;
    QDBusConnection m_bus{QString()};
    QString m_path = kObjectPath;
    TimerObjects* m_timerObjects = nullptr;
    QVariantMap m_pending; // changed properties not yet announced
};

// Every open timer's object on the bus, /org/brevimo/Brevimo/Timer/N, made and withdrawn as the
// list of timers says; and the root object, /org/brevimo/Brevimo, on the first timer that is open.
class TimerObjects : public QObject
{
    Q_OBJECT
public:
    // remember keeps what AddRecent is given.
    TimerObjects(TimerList& timers, const Settings& settings, Raise raise, Remember remember = {},
                 QObject* parent = nullptr);
    ~TimerObjects() override;

    // Serves every object on bus from now on.
    void exportOn(QDBusConnection bus);
    QList<QDBusObjectPath> paths() const;
    // Opens a timer and returns its service.
    ControlService* open(const QString& name);
    ControlService* service(int number) const;
    ControlService& root() { return *m_root; }
    TimerList& timers() { return m_timers; }
    const Remember& remember() const { return m_remember; }

signals:
    // A timer opened or closed.
    void changed();

private:
    void add(Timer* timer);
    void remove(Timer* timer);

    TimerList& m_timers;
    const Settings& m_settings;
    control::Raise m_raise;
    Remember m_remember;
    QDBusConnection m_bus{QString()};
    std::unique_ptr<ControlService> m_root;
    std::map<int, std::unique_ptr<ControlService>> m_services;
};

} // namespace control
