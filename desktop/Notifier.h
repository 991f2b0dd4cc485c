#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// A button of a notification: the key that answers for it, and its label.
struct NotificationAction
{
    QString key;
    QString label;
};

// Desktop notifications: on Linux through org.freedesktop.Notifications on the session bus, on Windows
// as the tray icon's balloon messages. Calls never wait for the desktop; without a notification
// service (or a tray) nothing happens.
//
// Summary and body are plain text, shown as they are: the body, which a daemon may read as markup, is
// escaped for one that says it does (its "body-markup" capability, asked once before the first).
//
// The notification carries the program's own picture (the application's window icon, as the
// image-data hint), so that it shows whether or not an icon theme has the program's icon: a portable
// copy installs none.
//
// The program shows at most one notification at a time: a new one replaces the one on the desktop,
// and withdraw() takes it away. A request made while the desktop has not yet answered the last one
// waits for that answer, so it knows which notification to replace or withdraw.
//
// Buttons are shown only where the daemon lists the "actions" capability (asked with "body-markup");
// Windows' balloons have none.
class TNotifier : public QObject
{
    Q_OBJECT
public:
    explicit TNotifier(QObject* parent = nullptr);

    // Shows a notification that stays until it is withdrawn or dismissed; activating it emits
    // activated(), a button actionInvoked() with its key.
    void notify(const QString& summary, const QString& body, const QList<NotificationAction>& actions = {});
    // Takes the notification off the desktop, as its alarm is over.
    void withdraw();
    // The desktop's id of the notification shown, 0 when none is (or none is known yet).
    uint shownId() const { return m_shownId; }

signals:
    // The user clicked the notification. activationToken is what the notification service handed
    // over for it (its ActivationToken signal, which comes just before), for bringForward() to show
    // the compositor that the user asked; empty where the service gives none.
    void activated(const QString& activationToken);
    // The user clicked one of its buttons.
    void actionInvoked(const QString& key);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onActivationToken(uint id, const QString& token);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Note
    {
        QString summary;
        QString body;
        QList<NotificationAction> actions;
    };
    void send(const Note& note);
    void notifyNow(const Note& note);
    // Asks the daemon what it can do, then sends the queued note.
    void askCapabilities();
    void close(uint id);

    uint m_shownId = 0;
    QString m_activationToken;    // handed over for the notification shown
    bool m_waiting = false;       // a Notify call is unanswered
    std::optional<Note> m_queued; // to send once it is answered
    bool m_withdrawQueued = false;
    bool m_listening = false;
    enum class Markup { Unknown, Read, Shown }; // whether the daemon reads the body as markup
    Markup m_markup = Markup::Unknown;
    bool m_buttons = false; // whether the daemon shows actions
};
