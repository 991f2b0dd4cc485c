#include "app/Application.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "desktop/LauncherEntry.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

PrivateBus* g_bus = nullptr;

const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

} // namespace

// The program's entry in the task bar and dock, as a dock reads it: the Update signals that the real
// program sends on a private session bus, while its timers count by a fake clock.
class TestLauncherEntry : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeAudioLibrary audio;
    FakeClock clock;
    std::unique_ptr<Program> program;
    QList<QVariantMap> updates; // the properties of each Update, in order
    QStringList uris;

    void makeProgram()
    {
        audio = FakeAudioLibrary();
        clock.reset();
        Program::Options options;
        options.paths = AppPaths::inFolder(dir.path());
        options.tray = false;
        options.clock = &clock;
        // The alarm dialog opens as it does for the user, and stays until it is answered.
        program = std::make_unique<Program>(audio, options);
    }
    // Every signal the program has sent so far has been received: the bus keeps each connection's
    // messages in order, so once a call on each connection is answered the signals before it are in.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            for (QDBusConnection bus : {QDBusConnection::sessionBus(), g_bus->connection()})
                bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
            QCoreApplication::processEvents();
        }
    }
    // The updates since the last call.
    QList<QVariantMap> take()
    {
        settle();
        return std::exchange(updates, {});
    }
    // The values of one property across updates, in order.
    static QVariantList valuesOf(const QList<QVariantMap>& list, const char* key)
    {
        QVariantList values;
        for (const QVariantMap& update : list)
            if (update.contains(QLatin1String(key)))
                values << update.value(QLatin1String(key));
        return values;
    }
    void tick(int seconds = 1)
    {
        for (int i = 0; i < seconds; ++i)
            clock.advance(1000);
    }

private slots:
    void updated(const QString& appUri, const QVariantMap& properties)
    {
        uris << appUri;
        updates << properties;
    }

    void initTestCase()
    {
        QVERIFY(g_bus);
        // Sounds to play, so that the alarm is one that waits.
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(g_bus->connection().connect(QString(), QString(), kInterface, QStringLiteral("Update"), this,
                                            SLOT(updated(QString, QVariantMap))));
    }
    void init()
    {
        makeProgram();
        settle();
        updates.clear();
        uris.clear();
    }
    void cleanup() { program.reset(); }

    // At start the entry of a run that crashed is cleared, once; then it is quiet while nothing runs.
    void start_clearsTheEntryOnce()
    {
        QCOMPARE(take(), QList<QVariantMap>()); // nothing before it starts, whatever runs
        program->launcherEntry().start();
        const QList<QVariantMap> sent = take();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst(), (QVariantMap{{QStringLiteral("progress-visible"), false},
                                                 {QStringLiteral("urgent"), false},
                                                 {QStringLiteral("count-visible"), false}}));
        QCOMPARE(uris, QStringList{QStringLiteral("application://org.brevimo.Brevimo.desktop")});
        program->launcherEntry().start();
        tick(3);
        QCOMPARE(take(), QList<QVariantMap>());
    }

    // A countdown shows its progress while it counts and while it is held, a value sent only when its
    // whole percentage changes: 250 seconds send a hundred values, one every two and a half seconds.
    void countdown_sendsItsProgress_atWholePercentagesOnly()
    {
        program->launcherEntry().start();
        take();
        QVERIFY(program->countdown().start(250));
        const QList<QVariantMap> started = take();
        QCOMPARE(started,
                 (QList<QVariantMap>{{{QStringLiteral("progress"), 0.0}, {QStringLiteral("progress-visible"), true}}}));
        // The double arrives as it was sent.
        QCOMPARE(started.constFirst().value(QStringLiteral("progress")).metaType().id(), int(QMetaType::Double));

        tick(100);
        QCOMPARE(program->countdown().pause(), Refusal::None);
        tick(30);
        QCOMPARE(program->countdown().resume(), Refusal::None);
        tick(149);
        QCOMPARE(program->countdown().msLeft(), 1000);
        QList<QVariantMap> counted = take();
        QVariantList expected;
        for (int percent = 1; percent < 100; ++percent)
            expected << percent / 100.0;
        QCOMPARE(valuesOf(counted, "progress"), expected);
        // Held, it still shows: nothing but the percentages went out.
        QCOMPARE(counted.size(), 99);

        tick();
        QCOMPARE(program->countdown().state(), CountdownState::Idle);
        const QList<QVariantMap> ended = take();
        QCOMPARE(valuesOf(ended, "progress-visible"), QVariantList{false});
        QCOMPARE(valuesOf(ended, "progress"), QVariantList());
    }

    // An alarm that waits to be acknowledged makes the entry urgent, until it is answered.
    void alarm_makesItUrgent_untilAcknowledged()
    {
        program->launcherEntry().start();
        take();
        QVERIFY(program->countdown().start(2));
        tick(2);
        QVERIFY(program->countdown().alarmShowing());
        const QList<QVariantMap> rang = take();
        QCOMPARE(valuesOf(rang, "urgent"), QVariantList{true});
        QCOMPARE(valuesOf(rang, "progress-visible"), (QVariantList{true, false}));
        program->countdown().acknowledgeAlarm();
        QCOMPARE(take(), (QList<QVariantMap>{{{QStringLiteral("urgent"), false}}}));
    }

    // With more than one timer counting the entry counts them; the progress stays the soonest one's.
    void twoTimersCounting_areCounted_andTheSoonestShowsItsProgress()
    {
        program->launcherEntry().start();
        take();
        QVERIFY(program->countdown().start(100));
        tick(50);
        take();
        TimerWindow& second = program->newTimer();
        QVERIFY(second.timer.countdown().start(1000));
        const QList<QVariantMap> both = take();
        QCOMPARE(both,
                 (QList<QVariantMap>{{{QStringLiteral("count"), qint64(2)}, {QStringLiteral("count-visible"), true}}}));
        QCOMPARE(both.constFirst().value(QStringLiteral("count")).metaType().id(), int(QMetaType::LongLong));
        // The first is due sooner: its percentage goes on.
        tick(2);
        QCOMPARE(valuesOf(take(), "progress"), (QVariantList{0.51, 0.52}));

        // Held, a timer no longer counts; the one counting is the soonest then.
        QCOMPARE(program->countdown().pause(), Refusal::None);
        QCOMPARE(take(),
                 (QList<QVariantMap>{{{QStringLiteral("progress"), 0.0}, {QStringLiteral("count-visible"), false}}}));
        second.timer.countdown().clear();
        const QList<QVariantMap> held = take();
        QCOMPARE(held, (QList<QVariantMap>{{{QStringLiteral("progress"), 0.52}}}));
    }

    // A countdown under way when the entry starts is shown at once, after the clean-up.
    void start_withACountdownRunning_showsItAfterTheCleanUp()
    {
        QVERIFY(program->countdown().start(10));
        tick(5);
        program->launcherEntry().start();
        const QList<QVariantMap> sent = take();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).value(QStringLiteral("progress-visible")), QVariant(false));
        QCOMPARE(sent.at(1),
                 (QVariantMap{{QStringLiteral("progress"), 0.5}, {QStringLiteral("progress-visible"), true}}));
    }
};

int main(int argc, char** argv)
{
    // The private bus comes first, before anything in the process may reach for a bus.
    PrivateBus bus;
    if (!bus.start())
        qFatal("no dbus-daemon");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    g_bus = &bus;
    TApplication app(argc, argv);
    TestLauncherEntry test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestLauncherEntry.moc"
