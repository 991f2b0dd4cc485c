#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "common/AppPaths.h"
#include "desktop/TrayIcon.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "sound/AlarmDialog.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

PrivateBus* g_bus = nullptr;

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

    std::unique_ptr<TMainForm> makeForm(bool tray)
    {
        audio = FakeAudioLibrary();
        auto form = std::make_unique<TMainForm>(audio, nullptr, tray);
        form->setAlarmDialogRunnerForTesting([](QDialog&) {});
        return form;
    }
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
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(AppPath + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Dialogs::setAnswererForTesting([](const Dialogs::Message&) {});
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }

    void alarm_notifies_andActivatingRaisesTheWindow()
    {
        auto form = makeForm(false);
        form->controller().remaining = 0;
        form->controller().timerTimer(Sender::Timer);
        QList<QVariantList> calls;
        QTRY_VERIFY((calls = g_bus->calls(notifications, "/org/freedesktop/Notifications", "Notify")).size() == 1);
        const QVariantList& args = calls[0];
        QCOMPARE(args[0].toString(), QStringLiteral("Brevimo"));
        QCOMPARE(args[3].toString(), QStringLiteral("Warning"));
        QCOMPARE(args[4].toString(), QStringLiteral("Timer Expires!"));
        QVERIFY(args[5].toStringList().contains(QStringLiteral("default")));

        QVERIFY(!form->isVisible());
        QSignalSpy activated(&form->notifier(), &TNotifier::activated);
        QDBusInterface mock(notifications, QStringLiteral("/org/freedesktop/Notifications"),
                            QStringLiteral("org.freedesktop.DBus.Mock"), g_bus->connection());
        const QDBusMessage emitted = mock.call(QStringLiteral("EmitSignal"), notifications, QStringLiteral("ActionInvoked"),
                                               QStringLiteral("us"), QVariantList{uint(1), QStringLiteral("default")});
        QCOMPARE(emitted.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(activated.count(), 1);
        QVERIFY(form->isVisible());
    }

    void countdown_holdsIdleInhibitor_untilCleared()
    {
        auto form = makeForm(false);
        QCOMPARE(inhibitors().size(), 0);
        form->findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        QTRY_COMPARE(inhibitors(), (QList<QVariantList>{{"idle", "Brevimo", "Countdown running", "block"}}));
        form->controller().timerTimer(Sender::Timer);
        QCOMPARE(inhibitors().size(), 1); // one lock for the whole countdown
        form->findChild<QToolButton*>("btnTimerClear")->click();
        QTRY_COMPARE(inhibitors().size(), 0);
    }

    void singleAlarm_releasesInhibitor()
    {
        auto form = makeForm(false);
        form->findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        QTRY_COMPARE(inhibitors().size(), 1);
        form->controller().remaining = 0; // the next tick of the window's timer is the expiry
        QTRY_COMPARE_WITH_TIMEOUT(inhibitors().size(), 0, 5000);
        QCOMPARE(form->controller().remaining, -1);
    }

    void tray_tooltipAndMenu()
    {
        auto form = makeForm(true);
        TTrayIcon* tray = form->trayIcon();
        QVERIFY(tray);
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo"));
        form->findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\n00:04:59 left"));
        form->findChild<QListWidget*>("lstQuickTask")->setCurrentRow(0);
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\nTake a Nap: 00:59:59 left"));

        emit tray->menu()->aboutToShow();
        findAction(tray->menu(), QStringLiteral("15 Sec"))->trigger();
        QCOMPARE(form->findChild<QLabel*>("pnlView")->text(), QStringLiteral("00:00:14"));
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\n00:00:14 left"));
        findAction(tray->menu(), QStringLiteral("Cooking Rice"))->trigger();
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo\nCooking Rice: 00:17:59 left"));
        findAction(tray->menu(), QStringLiteral("Clear Countdown"))->trigger();
        QCOMPARE(tray->toolTip(), QStringLiteral("Brevimo"));
        QCOMPARE(form->controller().remaining, -1);
    }

    void accessibility_namesAndDescriptions_fixedWhileCounting()
    {
        auto form = makeForm(false);
        QLabel* view = form->findChild<QLabel*>("pnlView");
        form->findChild<QRadioButton*>("grpQuickTimerItem3")->click();
        // A fixed accessible name keeps the label from announcing each new second as a name change.
        const QString name = view->accessibleName();
        form->controller().timerTimer(Sender::Timer);
        QCOMPARE(view->accessibleName(), name);
        QCOMPARE(name, QStringLiteral("Countdown display"));
        for (const char* control : {"pnlView", "trackTimer", "btnTimerClear"}) {
            auto* w = form->findChild<QWidget*>(QLatin1String(control));
            QVERIFY2(!w->accessibleName().isEmpty(), control);
            QVERIFY2(!w->accessibleDescription().isEmpty(), control);
        }
    }

    void withoutServices_nothingFails()
    {
        g_bus->killTemplates();
        auto form = makeForm(false);
        form->findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        form->controller().remaining = 0;
        form->controller().timerTimer(Sender::Timer);
        settleBuses();
        QCOMPARE(form->controller().remaining, -1);
    }
};

int main(int argc, char** argv)
{
    // The private bus comes first, before anything in the process may reach for a bus.
    PrivateBus bus;
    if (!bus.start())
        qFatal("no dbus-daemon");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    g_bus = &bus;
    TApplication app(argc, argv);
    TestDesktop test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestDesktop.moc"
