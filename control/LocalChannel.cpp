/*
 * Carries one command line to a running instance over a local socket and brings its outcome back.
 * The client retries until it connects, writes a magic number and the joined arguments, then waits
 * for status, output and error. The server collects the request across reads, runs the handler
 * once and closes the connection after answering. Both ends must keep the same stream version and
 * field order.
 */
#include "control/LocalChannel.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace control {

namespace {

constexpr quint32 kMagic = 0x42525631; // "BRV1"
constexpr auto kStreamVersion = QDataStream::Qt_6_4;
constexpr int kRetryMs = 20;

// Arguments cannot hold a NUL: it separates them. Lists go as byte arrays, which a stream reads in
// bounded steps, so that a bad count cannot make the reader reserve room for it.
QByteArray joined(const QStringList& list, char separator)
{
    return list.join(QLatin1Char(separator)).toUtf8();
}

QStringList split(const QByteArray& bytes, char separator)
{
    // Splitting an empty string would give one empty entry; an empty list has to come back as an
    // empty list.
    if (bytes.isEmpty())
        return {};
    return QString::fromUtf8(bytes).split(QLatin1Char(separator));
}

// The answer, when the whole of it has arrived.
std::optional<Outcome> readAnswer(QDataStream& in)
{
    // If the fields are incomplete, the failed commit puts the bytes back in the socket's buffer,
    // so the next try reads from the start again.
    in.startTransaction();
    qint32 status = 0;
    QByteArray output;
    QByteArray error;
    in >> status >> output >> error;
    if (!in.commitTransaction())
        return std::nullopt;
    return Outcome{status, split(output, '\n'), QString::fromUtf8(error)};
}

} // namespace

LocalChannelServer::LocalChannelServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool LocalChannelServer::listen(const QString& name)
{
    // Another user's process may not hand us commands.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(name);
}

void LocalChannelServer::serve(QLocalSocket* socket)
{
    socket->setParent(this);
    // However the connection ends, by answer, abort or timeout, this frees the socket and its
    // child timer.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    // A client that connects but does not send a whole request in time is dropped.
    connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
    timeout->start(kRequestTimeoutMs);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, timeout] {
        // Rolled back bytes stay in the buffer and count again here, so this bounds a request that
        // arrives in pieces as well.
        if (socket->bytesAvailable() > kMaxRequest) {
            socket->abort();
            return;
        }
        QDataStream in(socket);
        in.setVersion(kStreamVersion);
        in.startTransaction();
        quint32 magic = 0;
        QByteArray request;
        in >> magic >> request;
        if (!in.commitTransaction())
            return; // more to come
        const QStringList arguments = split(request, '\0');
        // The limit covers receiving the request, not the time the handler takes.
        timeout->stop();
        // One request per connection: bytes that arrive later must not run the handler a second
        // time.
        disconnect(socket, &QLocalSocket::readyRead, socket, nullptr);
        if (magic != kMagic || arguments.isEmpty()) {
            socket->abort();
            return;
        }
        const Outcome outcome = m_handler(arguments);
        QDataStream out(socket);
        out.setVersion(kStreamVersion);
        out << qint32(outcome.status) << joined(outcome.output, '\n') << outcome.error.toUtf8();
        socket->disconnectFromServer(); // once the answer is written
    });
}

std::optional<Outcome> sendToLocalServer(const QString& name, const QStringList& arguments,
                                         const std::function<bool()>& stillStarting, int startingTimeoutMs,
                                         int answerTimeoutMs)
{
    QLocalSocket socket;
    QElapsedTimer starting;
    starting.start();
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(answerTimeoutMs))
            break;
        // Retrying makes sense just while the other instance may yet begin to listen; once
        // stillStarting says no, waiting out the rest of the time would be pointless.
        if (starting.hasExpired(startingTimeoutMs) || (stillStarting && !stillStarting()))
            return std::nullopt;
        QThread::msleep(kRetryMs);
    }
    {
        QDataStream out(&socket);
        out.setVersion(kStreamVersion);
        out << kMagic << joined(arguments, '\0');
    }
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return std::nullopt;
    QElapsedTimer answering;
    answering.start();
    QDataStream in(&socket);
    in.setVersion(kStreamVersion);
    for (;;) {
        if (std::optional<Outcome> answer = readAnswer(in))
            return answer;
        // The limit is for the whole answer, not for each read: with 5000 ms allowed and 1200
        // gone, the next wait gets 3800.
        const int left = answerTimeoutMs - int(answering.elapsed());
        // The server may have written everything and closed the connection in the same moment.
        if (left <= 0 || !socket.waitForReadyRead(left))
            return readAnswer(in);
    }
}

} // namespace control
