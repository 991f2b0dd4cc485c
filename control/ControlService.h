#pragma once

#include "common/QuickTask.h"
#include "control/CommandLine.h"
#include "countdown/CountdownController.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

#include <functional>

namespace control {

// The bus name, object and interface of a running Brevimo on the session bus.
inline const QString kBusName = QStringLiteral("org.brevimo.Brevimo");
inline const QString kObjectPath = QStringLiteral("/org/brevimo/Brevimo");
inline const QString kInterface = QStringLiteral("org.brevimo.Brevimo1");
// The errors of a command that would change nothing.
inline const QString kNothingCounting = QStringLiteral("org.brevimo.Brevimo1.Error.NothingCounting");
inline const QString kNothingPaused = QStringLiteral("org.brevimo.Brevimo1.Error.NothingPaused");

// The countdown for outside clients: the D-Bus interface org.brevimo.Brevimo1 (its generated adaptor
// forwards here) and the command of the first instance's own command line. Owns nothing: every
// command and the two options go to the controller, and raise() brings the window forward. Every
// method answers at once. Lives on the GUI thread.
class ControlService : public QObject, protected QDBusContext
{
    Q_OBJECT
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

    // Serves the interface on bus at kObjectPath; the caller owns the bus name.
    bool exportOn(QDBusConnection bus);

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

private:
    Problem start(int seconds, const QString& title, CountdownOptions options, const QTime& until = QTime());
    Problem startTask(const QString& caption, CountdownOptions options);
    void replyInvalid(const Problem& problem);
    void replyRefused(Refusal refusal);
    void announce();

    CountdownController& m_controller;
    const TQuickTaskList& m_tasks;
    std::function<void()> m_raise;
    QDBusConnection m_bus{QString()};
    // What PropertiesChanged last announced.
    QString m_state;
    uint m_length = 0;
    QString m_title;
    bool m_alarmShowing = false;
};

} // namespace control
