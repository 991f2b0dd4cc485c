#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainForm.h"
#include "common/AppPaths.h"
#include "fakes/DBusMock.h"
#include "fakes/FakeAudioLibrary.h"
#include "sound/Shutdown.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

// Power-off through systemd-logind, against python-dbusmock's logind template on a private bus.
class TestShutdown : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    const QString logind = QStringLiteral("org.freedesktop.login1");
    const QString path = QStringLiteral("/org/freedesktop/login1");

    QList<QVariantList> powerOffs() const { return bus.calls(logind, path, QStringLiteral("PowerOff")); }

private slots:
    void noBus_refused()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/brevimo-test-bus");
        QVERIFY(!ShutdownSystem(12));
    }

    void serviceUnknown_refused()
    {
        QVERIFY(bus.start());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address.toUtf8());
        QVERIFY(!ShutdownSystem(12));
    }

    void powerOff_calledOnce_notInteractive()
    {
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        QVERIFY(ShutdownSystem(12));
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
    }

    void accessDenied_refused()
    {
        QVERIFY(bus.addMethod(logind, path, QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"),
                              QStringLiteral("b"), QString(),
                              QStringLiteral("raise dbus.exceptions.DBusException('Interactive authentication "
                                             "required.', name='org.freedesktop.DBus.Error.AccessDenied')")));
        QVERIFY(!ShutdownSystem(12));
    }

    void expiringPresetWithShutdown_oneRequest_noAlarm_displayRed()
    {
        bus.killTemplates();
        QVERIFY(bus.startTemplate(QStringLiteral("logind"), logind, "--system"));
        QTemporaryDir dir;
        AppPath = dir.path() + QLatin1Char('/');
        AppName = QStringLiteral("brevimo");
        for (const char* name : {"start.wav", "alarm.wav"}) {
            QFile f(AppPath + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Dialogs::setAnswererForTesting([](const Dialogs::Message& m) { QFAIL(qPrintable(m.text)); });
        FakeAudioLibrary audio;
        TMainForm form(audio);
        int alarms = 0;
        form.setAlarmDialogRunnerForTesting([&](QDialog&) { ++alarms; });
        form.findChild<QCheckBox*>("chkAlarmShutdown")->setChecked(true);
        form.findChild<QRadioButton*>("grpQuickTimerItem0")->click();
        for (int i = 0; i < 16; ++i)
            form.controller().timerTimer(Sender::Timer);
        QCOMPARE(powerOffs(), (QList<QVariantList>{{false}}));
        QCOMPARE(alarms, 0);
        QCOMPARE(audio.calls.filter(QStringLiteral("create alarm")).size(), 0);
        const QLabel* view = form.findChild<QLabel*>("pnlView");
        QCOMPARE(view->palette().color(view->foregroundRole()), QColor(255, 0, 0));
    }

    void cleanupTestCase() { bus.stop(); }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestShutdown test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestShutdown.moc"
