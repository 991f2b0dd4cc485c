#pragma once

#include "control/TimerCommands.h"

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalSocket;

// The channel through which a later start hands its command line to the running Brevimo where there
// is no session bus (Windows): a local socket (a named pipe there) that only the same user may open.
// A request is the start's arguments, the program first; the answer is what to print and the status
// to end with. Both are one QDataStream record each; a request longer than kMaxRequest is refused.
namespace control {

// The name that the session's Brevimo claims and listens on (Windows).
QString localInstanceName();

class LocalChannelServer : public QObject
{
    Q_OBJECT
public:
    // Answers a request; called on the GUI thread, and must answer at once.
    using Handler = std::function<Outcome(const QStringList& arguments)>;
    static constexpr qint64 kMaxRequest = 64 * 1024;
    // A client that has not sent its whole request by then is let go.
    static constexpr int kRequestTimeoutMs = 5000;

    explicit LocalChannelServer(Handler handler, QObject* parent = nullptr);

    // Listens on name for this user only. False (and errorString()) when it cannot.
    bool listen(const QString& name);
    QString errorString() const { return m_server.errorString(); }

private:
    void serve(QLocalSocket* socket);

    Handler m_handler;
    QLocalServer m_server;
};

// Sends arguments to the server listening on name and returns its answer. A server that does not
// listen yet is tried again until startingTimeoutMs have passed, as long as stillStarting() says it
// may still come; its answer is waited for for answerTimeoutMs. Nothing when no answer came.
std::optional<Outcome> sendToLocalServer(const QString& name, const QStringList& arguments,
                                         const std::function<bool()>& stillStarting, int startingTimeoutMs,
                                         int answerTimeoutMs);

} // namespace control
