/*
 * Checks how the program deals with the desktop around it: notifications, the idle lock at logind,
 * the tray's menu, tooltip and picture, and a desktop without these services. Main starts one
 * private bus for both the session and the system bus, and the mock services are started on it
 * once for all cases. Each case builds its own program on a fake clock, moves that clock by hand
 * and compares what the mocks logged with what the program shows. Alarm dialogs go to a
 * replaceable runner, and checks on an open alarm are made inside it. The cases share the folder
 * and the mocks, so their order matters in places.
 */
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "app/Program.h"
#include "common/AppPaths.h"
#include "desktop/TrayIcon.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "fakes/FakeClock.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

namespace {

// Points to the bus on main's stack, set before the cases run.
PrivateBus* g_bus = nullptr;

// Searches depth first and compares the exact text, shortcut marks included. An entry that opens a
// submenu is compared before its contents, so the submenu's own entry can be found too. Returns
// null when nothing matches.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* inner = findAction(a->menu(), text))
                return inner;
    }
    return nullptr;
}

// Returns once every call that the window has made on either bus has been answered and the answer
// handled: the bus answers a connection's calls in order, so a blocking call comes back after the
// earlier ones. Twice, for a call made in answer to another.
void settleBuses()
{
    for (int round = 0; round < 2; ++round) {
        for (QDBusConnection bus : {QDBusConnection::sessionBus(), QDBusConnection::systemBus()})
            bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
        // The answers may still be queued as events in this thread; this delivers them, and a call
        // made while handling one is caught by the second round.
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

// The desktop around the window: notification, idle inhibitor, tray, accessibility. The notification
// daemon and logind are python-dbusmock templates on a private bus that serves as both buses.
class TestDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    FakeAudioLibrary audio;
    const QString logind = QStringLiteral("org.freedesktop.login1");
    const QString notifications = QStringLiteral("org.freedesktop.Notifications");

    FakeClock clock;

    std::unique_ptr<Program> makeProgram(bool tray)
    {
        // The fake library and the clock start afresh, so sounds played and time passed in an
        // earlier case don't carry over.
        audio = FakeAudioLibrary();
        clock.reset();
        Program::Options options;
        options.paths = AppPaths::inFolder(dir.path());
        options.tray = tray;
        options.clock = &clock;
        auto program = std::make_unique<Program>(audio, options);
        // By default an alarm's dialog returns at once, so that an expiry never blocks a case. A
        // case that wants to look at the open dialog sets its own runner afterwards.
        program->alarmHost().setAlarmDialogRunnerForTesting([](QDialog&) {});
        return program;
    }
    // A plain countdown, or the one that runs, expires now.
    void expire(Program& program)
    {
        if (program.countdown().state() == CountdownState::Idle)
            QVERIFY(program.countdown().start(1));
        // Moves exactly to the end, so the alarm, with its dialog runner, has run by the time this
        // returns.
        clock.advance(program.countdown().msLeft());
    }
    // No countdown runs: the window shows the clock.
    static bool idle(Program& program)
    {
        // Both are asked, because the state and the kind of countdown are kept as separate values.
        return program.countdown().state() == CountdownState::Idle &&
               program.countdown().running() == CountdownKind::None;
    }
    // The saved quick tasks become tasks, as a confirmed options dialog makes them.
    static void saveTasks(Program& program, const TQuickTaskList& tasks)
    {
        Settings& settings = program.settings();
        QList<int> every;
        for (int i = 0; i < tasks.size(); ++i)
            every << i;
        // The second argument holds each task's index, 0 and 1 for two tasks, and is empty for an
        // empty list. Sounds and defaults are handed back as they are, so only the tasks change.
        settings.SaveINI(tasks, every, settings.sounds(), settings.defaults());
    }
    QList<QVariantList> notifyCalls() const
    {
        // The calls of the whole run, oldest first. Cases after the first note its size beforehand
        // and count from there.
        return g_bus->calls(notifications, QStringLiteral("/org/freedesktop/Notifications"), QStringLiteral("Notify"));
    }
    // The locks that logind holds at this moment, unlike the log of requests, which also keeps
    // those long released.
    QList<QVariantList> inhibitors() const
    {
        QDBusInterface manager(logind, QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), g_bus->connection());
        const QDBusMessage reply = manager.call(QStringLiteral("ListInhibitors"));
        QList<QVariantList> result;
        const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString what, who, why, mode;
            uint uid = 0, pid = 0;
            array.beginStructure();
            // The six fields must be read in logind's order. The user and process ids are read to
            // get past them and then dropped, as they differ from run to run.
            array >> what >> who >> why >> mode >> uid >> pid;
            array.endStructure();
            result << QVariantList{what, who, why, mode};
        }
        array.endArray();
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(g_bus);
        QVERIFY(g_bus->startTemplate(QStringLiteral("logind"), logind, "--system"));
        QVERIFY(g_bus->startTemplate(QStringLiteral("notification_daemon"), notifications, "--session"));
        // Empty files will do: they must exist, but the fake library stands in for real playback.
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Message boxes are answered by doing nothing, so none can hold up the run.
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
    }
    void init()
    {
        // Each case starts from the built-in settings.
        QFile::remove(dir.filePath(QStringLiteral("brevimo.ini")));
    }

    // Comes first among the cases, which is why it can expect exactly one Notify call in the log
    // instead of a difference.
    void alarm_notifies_andActivatingRaisesTheWindow()
    {
        auto program = makeProgram(false);
        TMainForm* form = &program->window();
        QSignalSpy activated(&program->notifier(), &TNotifier::activated);
        bool ran = false;
        // The checks are in the runner because the notification is withdrawn once the dialog
        // closes. A failed check leaves only this lambda, so the flag set at its end is what shows
        // that all of them passed.
        program->alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
            QList<QVariantList> calls;
            QTRY_VERIFY((calls = notifyCalls()).size() == 1);
            const QVariantList& args = calls[0];
            QCOMPARE(args[0].toString(), QStringLiteral("Brevimo"));
            QCOMPARE(args[3].toString(), QStringLiteral("Warning"));
            QCOMPARE(args[4].toString(), QStringLiteral("Timer Expires!"));
            QVERIFY(args[5].toStringList().contains(QStringLiteral("default")));
            // The call is logged before its answer comes back to the program. The signal below
            // needs the id from that answer, so the case waits for it.
            QTRY_VERIFY(program->notifier().shownId() != 0);

            // The program was built without showing its window, so the window seen further down
            // can only come from the activation.
            QVERIFY(!form->isVisible());
            QDBusInterface mock(notifications, QStringLiteral("/org/freedesktop/Notifications"),
                                QStringLiteral("org.freedesktop.DBus.Mock"), g_bus->connection());
            const QDBusMessage emitted =
                mock.call(QStringLiteral("EmitSignal"), notifications, QStringLiteral("ActionInvoked"),
                          QStringLiteral("us"), QVariantList{program->notifier().shownId(), QStringLiteral("default")});
            QCOMPARE(emitted.type(), QDBusMessage::ReplyMessage);
            QTRY_COMPARE(activated.count(), 1);
            QVERIFY(form->isVisible());
            ran = true;
        });
        expire(*program);
        QVERIFY(ran);
    }

    // The second timer gets number 2, and an untitled alarm puts it in the text as Brevimo (2).
    // With a title the number is left out.
    void untitledAlarm_namesItsTimer_whenSeveralAreOpen()
    {
        auto program = makeProgram(false);
        TimerWindow& two = program->newTimer();
        QStringList bodies;
        qsizetype seen = notifyCalls().size();
        // What the desktop is told while the dialog is open.
        two.alarmHost.setAlarmDialogRunnerForTesting([&](QDialog&) {
            QList<QVariantList> calls;
            QTRY_VERIFY((calls = notifyCalls()).size() > seen);
            // Moved on so that the second alarm waits for a newer call and does not read the first
            // one's text again.
            seen = calls.size();
            QCOMPARE(calls.last()[3].toString(), QStringLiteral("Warning"));
            bodies << calls.last()[4].toString();
        });
        QVERIFY(two.timer.countdown().start(1));
        clock.advance(1000);
        // A titled one says its title, as alone.
        QVERIFY(two.timer.countdown().start(1, QStringLiteral("Tea")));
        clock.advance(1000);
        QCOMPARE(bodies, (QStringList{"Brevimo (2) Timer Expires!", "Tea Timer Expires!"}));
    }

    void alarms_oneNotificationAtATime_withdrawnWhenTheDialogCloses()
    {
        auto program = makeProgram(false);
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        QVERIFY(g_bus->addMethod(notifications, path, notifications, QStringLiteral("CloseNotification"),
                                 QStringLiteral("u"), QString(), QString())); // as the protocol has it
        // The mock's log keeps the withdrawals of the whole run; the lambda after it cuts off
        // those made before this case.
        auto allClosed = [&] { return g_bus->calls(notifications, path, QStringLiteral("CloseNotification")); };
        const qsizetype closedBefore = allClosed().size();
        auto closed = [&] { return allClosed().mid(closedBefore); };
        const qsizetype before = notifyCalls().size();
        // Hides the member of the same name, so that the steps below read without the program as
        // argument.
        auto expire = [&] { this->expire(*program); };

        // Read while its dialog is open: then its dialog closes.
        program->alarmHost().setAlarmDialogRunnerForTesting(
            [&](QDialog&) { QTRY_VERIFY(program->notifier().shownId() != 0); });
        expire();
        QTRY_COMPARE(closed().size(), 1);
        const QList<QVariantList> first = notifyCalls().mid(before);
        QCOMPARE(first.size(), 1);
        // Argument 1 of Notify is the id to replace; 0 asks for a new notification.
        QCOMPARE(first[0][1].toUInt(), 0u);
        const uint id = closed()[0][0].toUInt();
        QVERIFY(id != 0);
        QCOMPARE(program->notifier().shownId(), 0u);

        // An alarm that comes before the desktop has answered for the last one replaces that one.
        int runs = 0;
        program->alarmHost().setAlarmDialogRunnerForTesting([&](QDialog&) {
            // The first of the two runs returns at once, before the daemon's answer can be
            // handled. The second waits for an id, so that there is something to withdraw when it
            // closes.
            if (++runs == 2)
                QTRY_VERIFY(program->notifier().shownId() != 0);
        });
        expire(); // its dialog closes at once
        expire();
        // Three alarms but two withdrawals in all: the second alarm's notification was replaced by
        // the third's, and one withdrawal ends both.
        QTRY_COMPARE(closed().size(), 2);
        const QList<QVariantList> next = notifyCalls().mid(before + 1);
        QCOMPARE(next.size(), 2);
        QCOMPARE(next[0][1].toUInt(), 0u);
        const uint second = closed()[1][0].toUInt();
        // The third alarm carries the second's id, which is also the id withdrawn at the end.
        QCOMPARE(next[1][1].toUInt(), second);
        QVERIFY(second != id);
    }

    void countdown_holdsIdleInhibitor_untilCleared()
    {
        auto program = makeProgram(false);
        TMainForm* form = &program->window();
        QCOMPARE(inhibitors().size(), 0);
        auto requests = [this] {
            return g_bus->calls(logind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("Inhibit")).size();
        };
        const qsizetype before = requests();
        form->findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        // The lock is asked for without blocking, so it shows up a little after the click.
        QTRY_COMPARE(inhibitors(), (QList<QVariantList>{{"idle", "Brevimo", "Countdown running", "block"}}));
        clock.advance(1000); // a tick
        // Item 3 is five minutes, which reads 299 at the start and 298 after one tick.
        QCOMPARE(program->countdown().secondsLeft(), 298);
        // A request that the tick made has reached logind by now.
        settleBuses();
        // Counting the locks alone would not show a lock that was dropped and taken again on the
        // tick; the number of requests does.
        QCOMPARE(requests() - before, 1); // one lock for the whole countdown
        QCOMPARE(inhibitors().size(), 1);
        form->findChild<QToolButton*>("btnTimerClear")->click();
        QTRY_COMPARE(inhibitors().size(), 0);
    }

    void singleAlarm_releasesInhibitor()
    {
        auto program = makeProgram(false);
        TMainForm* form = &program->window();
        form->findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        QTRY_COMPARE(inhibitors().size(), 1);
        clock.advance(program->countdown().msLeft()); // its last tick: the expiry
        // A lock lasts until its file descriptor is closed, and logind notices that in its own
        // time, hence the wait after the expiry.
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors().size(), 0, 5000);
        QVERIFY(idle(*program));
    }

    void tray_tooltipAndMenu()
    {
        auto program = makeProgram(true);
        TMainForm* form = &program->window();
        TTrayIcon* tray = program->trayIcon();
        QVERIFY(tray);
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo"));
        form->findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\n00:04:59 left"));
        auto* list = form->findChild<QListWidget*>("lstQuickTask");
        // The click goes to the viewport, the part of a list that receives mouse events, at the
        // middle of the first task's row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\nTake a Nap: 00:59:59 left"));

        // Sends the signal that the menu gives before it opens, which brings its entries up to
        // date without a popup on the screen.
        emit tray->menu()->aboutToShow();
        findAction(tray->menu(), QStringLiteral("15 Sec"))->trigger();
        // A choice in the tray replaces the running task at once, and the window shows the same
        // count as the tooltip: 15 seconds read 14 from the start.
        QCOMPARE(form->findChild<QLabel*>("pnlView")->text(), QStringLiteral("00:00:14"));
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\n00:00:14 left"));
        findAction(tray->menu(), QStringLiteral("Cooking Rice"))->trigger();
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\nCooking Rice: 00:17:59 left"));

        emit tray->menu()->aboutToShow();
        QAction* pause = findAction(tray->menu(), QStringLiteral("Pause"));
        QVERIFY(pause && pause->isEnabled());
        pause->trigger();
        QCOMPARE(program->countdown().state(), CountdownState::Paused);
        // The entry reads Pause or Resume by the countdown's state, and is looked up again after
        // each refresh.
        emit tray->menu()->aboutToShow();
        findAction(tray->menu(), QStringLiteral("Resume"))->trigger();
        QCOMPARE(program->countdown().state(), CountdownState::Counting);
        findAction(tray->menu(), QStringLiteral("Clear Countdown"))->trigger();
        emit tray->menu()->aboutToShow();
        QVERIFY(!findAction(tray->menu(), QStringLiteral("Pause"))->isEnabled());
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo"));
        QVERIFY(idle(*program));
    }

    void captions_inTheTrayTheAlarmAndTheNotification_readAsTyped_data()
    {
        QTest::addColumn<bool>("task"); // a quick task's caption, or the title of a command's countdown
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menuItem"); // the tray menu's item, with its shortcut marks
        QTest::addColumn<QString>("body");     // the notification's body, in the markup the daemon reads
        QTest::addRow("task, tags") << true << "<i>Tea</i> for two"
                                    << "<i>Tea</i> for two"
                                    << "&lt;i&gt;Tea&lt;/i&gt; for two Timer Expires!";
        QTest::addRow("task, ampersand") << true << "Salt & Pepper"
                                         << "Salt && Pepper"
                                         << "Salt &amp; Pepper Timer Expires!";
        // Text that already looks escaped is escaped once more, so the user sees the entity as it
        // was typed and not the character it stands for.
        QTest::addRow("task, an entity") << true << "a &amp; b"
                                         << "a &&amp; b"
                                         << "a &amp;amp; b Timer Expires!";
        // A title given with a countdown has no entry in the menu, so that column stays empty and
        // is not used.
        QTest::addRow("title, tags and ampersand") << false << "<b>Eggs</b> & toast"
                                                   << ""
                                                   << "&lt;b&gt;Eggs&lt;/b&gt; &amp; toast Timer Expires!";
    }
    void captions_inTheTrayTheAlarmAndTheNotification_readAsTyped()
    {
        QFETCH(bool, task);
        QFETCH(QString, caption);
        QFETCH(QString, menuItem);
        QFETCH(QString, body);
        auto program = makeProgram(true);
        TTrayIcon* tray = program->trayIcon();
        Countdown& c = program->countdown();
        if (task) {
            TQuickTaskInfo named = program->settings().tasks().at(0); // Take a Nap, an hour
            named.Caption = caption;
            named.Popup = true;
            saveTasks(*program, {named});
            // The tasks were saved after the program was built; this refills the menu from them
            // before the search.
            emit tray->menu()->aboutToShow();
            QAction* item = findAction(tray->menu(), menuItem);
            QVERIFY(item);
            item->trigger();
            QCOMPARE(c.running(), CountdownKind::Task);
            QCOMPARE(c.runningTask(), 0);
        } else {
            QVERIFY(c.start(60, caption));
        }
        const QString left = task ? QStringLiteral("00:59:59 left") : QStringLiteral("00:00:59 left");
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\n") + caption + QStringLiteral(": ") + left);
        // Qt guesses from a tooltip's content whether it is rich text. The guess must be plain, or
        // tags in a caption would be formatted instead of shown.
        QVERIFY(!Qt::mightBeRichText(tray->toolTip()));

        const qsizetype before = notifyCalls().size();
        bool ran = false;
        program->alarmHost().setAlarmDialogRunnerForTesting([&](QDialog& dialog) {
            auto* content = dialog.findChild<QLabel*>(QStringLiteral("lblContent"));
            QCOMPARE(content->text(), caption + QStringLiteral(" Timer Expires!"));
            // The default format of a label guesses in the same way, so plain text has to be set
            // outright.
            QCOMPARE(content->textFormat(), Qt::PlainText);
            QTRY_COMPARE(notifyCalls().size(), before + 1);
            // Only the notification's body is escaped: this daemon announces markup and would read
            // the tags, while the dialog and the tooltip take the caption unchanged.
            QCOMPARE(notifyCalls().constLast()[4].toString(), body);
            ran = true;
        });
        clock.advance(c.msLeft());
        QVERIFY(ran);
    }

    void notification_daemonWithoutMarkup_getsTheBodyAsItIs()
    {
        const QString path = QStringLiteral("/org/freedesktop/Notifications");
        QVERIFY(g_bus->addMethod(notifications, path, notifications, QStringLiteral("GetCapabilities"), QString(),
                                 QStringLiteral("as"), QStringLiteral("ret = ['body']")));
        // Runs however the case ends, also when a failed check returns early, because later cases
        // share this daemon and rely on its markup support.
        const auto restore = qScopeGuard([&] {
            g_bus->addMethod(notifications, path, notifications, QStringLiteral("GetCapabilities"), QString(),
                             QStringLiteral("as"), QStringLiteral("ret = ['body', 'body-markup']"));
        });
        // Built after the daemon's answer was changed, so this program can only learn of a daemon
        // without markup.
        auto program = makeProgram(false);
        const qsizetype before = notifyCalls().size();
        program->notifier().notify(QStringLiteral("Warning"), QStringLiteral("<i>Tea</i> & two"));
        QTRY_COMPARE(notifyCalls().size(), before + 1);
        QCOMPARE(notifyCalls().constLast()[4].toString(), QStringLiteral("<i>Tea</i> & two"));
    }

    void trayPicture_followsTheCountdownsOwnLength()
    {
        auto program = makeProgram(true);
        TTrayIcon* tray = program->trayIcon();
        Countdown& c = program->countdown();
        // With no countdown there is no share to draw, which -1 stands for; 0 would be a countdown
        // at its end.
        QCOMPARE(tray->shownFraction(), -1);
        QVERIFY(c.startPreset(9)); // 90 Min
        clock.advance(10000);
        // Ten seconds have passed, and the count began one below the full 5400, which makes 5389.
        QCOMPARE(c.secondsLeft(), 90 * 60 - 11);
        QVERIFY(c.startPreset(0)); // a shorter one during it: 14 of 15 seconds left
        // Measured against the new length of 15 seconds. Against the earlier 90 minutes the
        // picture would be almost empty.
        QCOMPARE(tray->shownFraction(), 14 * TTrayIcon::kFractionSteps / 15);
        TQuickTaskInfo longest = program->settings().tasks().at(0);
        longest.Time = 2147483647; // the longest a task can be
        saveTasks(*program, {longest});
        QVERIFY(c.startTask(0));
        QCOMPARE(c.length(), 2147483647);
        // One second is gone, so the share is just under full and rounds down to one step less.
        // Seconds left times steps does not fit in 32 bits here, which makes this a check on the
        // width of the calculation too.
        QCOMPARE(tray->shownFraction(), TTrayIcon::kFractionSteps - 1);
    }

    void trayMenu_openedOften_keepsItsSize_andFollowsTheTasks()
    {
        auto program = makeProgram(true);
        QMenu* menu = program->trayIcon()->menu();
        auto open = [menu] {
            menu->popup(QPoint(10, 10));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            menu->hide();
        };
        // Opened once before counting, so that whatever the first opening creates belongs to the
        // baseline.
        open();
        const qsizetype menus = menu->findChildren<QMenu*>().size();
        const qsizetype actions = menu->findChildren<QAction*>().size();
        for (int i = 0; i < 100; ++i)
            open();
        // The search covers the submenus' children too, so entries left behind by a refill at any
        // depth would raise these numbers.
        QCOMPARE(menu->findChildren<QMenu*>().size(), menus);
        QCOMPARE(menu->findChildren<QAction*>().size(), actions);

        // Refilled from the saved task list at each opening.
        QVERIFY(findAction(menu, QStringLiteral("Cooking Rice")));
        saveTasks(*program, {program->settings().tasks().at(0)});
        QCOMPARE(program->settings().tasks().at(0).Caption, QStringLiteral("Take a Nap"));
        open();
        QVERIFY(findAction(menu, QStringLiteral("Take a Nap")));
        QVERIFY(!findAction(menu, QStringLiteral("Cooking Rice")));
        saveTasks(*program, {});
        open();
        // With no tasks the submenu's own entry remains but cannot be chosen.
        QAction* tasks = findAction(menu, QStringLiteral("Quick Task"));
        QVERIFY(tasks && !tasks->isEnabled());
    }

    // Stays the last case: it ends the mock services, and nothing starts them again.
    void withoutServices_nothingFails()
    {
        g_bus->killTemplates();
        auto program = makeProgram(false);
        TMainForm* form = &program->window();
        form->findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        expire(*program);
        // The failed calls' answers arrive later. They are waited for here, so that handling them
        // is part of the case.
        settleBuses();
        QVERIFY(idle(*program));
    }
};

int main(int argc, char** argv)
{
    // The private bus comes first, before anything in the process may reach for a bus.
    PrivateBus bus;
    // Unlike a session bus alone, this one also takes the place of the system bus, where the
    // program looks for logind.
    if (!bus.startAsProcessBuses())
        qFatal("no dbus-daemon");
    g_bus = &bus;
    TApplication app(argc, argv);
    TestDesktop test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestDesktop.moc"
