#include "control/LocalChannel.h"

#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <future>
#include <thread>

// The channel of later starts over a real local socket (a named pipe on Windows): the client blocks
// as a later start does, in a thread of its own, while the server answers on the event loop.
class TestLocalChannel : public QObject
{
    Q_OBJECT

    QString name;
    QList<QStringList> received;

    static control::Outcome echo(const QStringList& arguments)
    {
        return control::Outcome{int(arguments.size()), arguments.mid(1), arguments.value(1)};
    }
    // Sends arguments from another thread, running the event loop here until the answer is in.
    std::optional<control::Outcome> send(const QStringList& arguments, std::function<bool()> starting = {},
                                         int startingMs = 0)
    {
        auto answer = std::async(std::launch::async, [this, arguments, starting, startingMs] {
            return control::sendToLocalServer(name, arguments, starting, startingMs, 5000);
        });
        while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer.get();
    }

private slots:
    void init()
    {
        name = QStringLiteral("brevimo-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        received.clear();
    }

    // Arguments come over whole, in order, with spaces, line breaks, empty ones and any script; the
    // answer comes back line by line.
    void request_arrivesWhole_andAnswerComesBack()
    {
        control::LocalChannelServer server([this](const QStringList& arguments) {
            received << arguments;
            return echo(arguments);
        });
        QVERIFY2(server.listen(name), qPrintable(server.errorString()));
        const QStringList arguments{QStringLiteral("C:\\Program Files\\brevimo.exe"), QStringLiteral("--title"),
                                    QStringLiteral("Tee\nund Kuchen"), QString(), QStringLiteral("茶 · 5m")};
        const std::optional<control::Outcome> answer = send(arguments);
        QVERIFY(answer);
        QCOMPARE(received, QList<QStringList>{arguments});
        QCOMPARE(answer->status, 5);
        QCOMPARE(answer->output, arguments.mid(1).join(QLatin1Char('\n')).split(QLatin1Char('\n')));
        QCOMPARE(answer->error, QStringLiteral("--title"));
        // One connection a request: the next start is served as well.
        QCOMPARE(send({QStringLiteral("brevimo"), QStringLiteral("--status")})->status, 2);
    }

    // A Brevimo that has claimed the session but is still starting is waited for.
    void serverListeningLater_isWaitedFor()
    {
        control::LocalChannelServer server(echo);
        QTimer::singleShot(300, this, [&] { QVERIFY(server.listen(name)); });
        const std::optional<control::Outcome> answer = send(
            {QStringLiteral("brevimo"), QStringLiteral("--list")}, [] { return true; }, 10000);
        QVERIFY(answer);
        QCOMPARE(answer->status, 2);
    }

    // No server, and none starting: no answer, at once.
    void noServer_givesNoAnswer()
    {
        QVERIFY(!send(
            {QStringLiteral("brevimo")}, [] { return false; }, 10000));
        QVERIFY(!send({QStringLiteral("brevimo")}));
    }

    // A peer that does not speak the channel's language, or says too much, is let go unanswered, and the
    // server goes on serving.
    void badRequests_areDroppedUnanswered_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addRow("garbage") << QByteArray("hello, brevimo\n").repeated(4);
        QTest::addRow("another magic") << QByteArray::fromHex("0000000100000003616263");
        QByteArray huge;
        {
            QDataStream out(&huge, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_4);
            out << quint32(0x42525631) << QByteArray(control::LocalChannelServer::kMaxRequest + 1, 'x');
        }
        QTest::addRow("too long") << huge;
        QTest::addRow("a count past the end") << QByteArray::fromHex("42525631fffffff0");
    }
    void badRequests_areDroppedUnanswered()
    {
        QFETCH(QByteArray, request);
        int handled = 0;
        control::LocalChannelServer server([&handled](const QStringList& arguments) {
            ++handled;
            return echo(arguments);
        });
        QVERIFY(server.listen(name));
        QLocalSocket peer;
        peer.connectToServer(name);
        QVERIFY(peer.waitForConnected(5000));
        peer.write(request);
        // A request cut short is waited for until its time is up.
        QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QLocalSocket::UnconnectedState,
                                 control::LocalChannelServer::kRequestTimeoutMs + 2000);
        QCOMPARE(handled, 0);
        peer.abort();
        QVERIFY(send({QStringLiteral("brevimo"), QStringLiteral("--status")}));
        QCOMPARE(handled, 1);
    }
};

QTEST_GUILESS_MAIN(TestLocalChannel)
#include "TestLocalChannel.moc"
