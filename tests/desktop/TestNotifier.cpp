#include "desktop/Notifier.h"
#include "fakes/DBusMock.h"

#include <QApplication>
#include <QDBusArgument>
#include <QIcon>
#include <QPainter>
#include <QSignalSpy>

// The notification as the desktop's notification service gets it, and what the service says back.
// The service is python-dbusmock's notification daemon on a private session bus.

namespace {

PrivateBus* g_bus = nullptr;

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A picture with something in two corners, so that a mirrored or shifted copy does not pass. Small:
// the mock daemon takes seconds over the pixels of a large one.
QIcon programIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(0, 0, 12, 8, QColor(0x1F, 0x2A, 0x6B));
    p.fillRect(15, 17, 9, 7, QColor(229, 57, 53, 128));
    p.end();
    return QIcon(pixmap);
}

} // namespace

class TestNotifier : public QObject
{
    Q_OBJECT

    QList<QVariantList> notifyCalls() const { return g_bus->calls(kService, kPath, QStringLiteral("Notify")); }
    void emitSignal(const QString& name, const QString& signature, const QVariantList& args)
    {
        QDBusInterface mock(kService, kPath, QStringLiteral("org.freedesktop.DBus.Mock"), g_bus->connection());
        QCOMPARE(mock.call(QStringLiteral("EmitSignal"), kService, name, signature, args).type(),
                 QDBusMessage::ReplyMessage);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(g_bus->startTemplate(QStringLiteral("notification_daemon"), kService, "--session"));
        QApplication::setApplicationDisplayName(QStringLiteral("Brevimo"));
    }

    // A portable copy has no icon in the theme: the notification brings the picture itself.
    void notification_carriesTheProgramsOwnPicture()
    {
        const QIcon icon = programIcon();
        QApplication::setWindowIcon(icon);
        TNotifier notifier;
        const qsizetype before = notifyCalls().size();
        notifier.notify(QStringLiteral("Warning"), QStringLiteral("Tea Timer Expires!"));
        QTRY_COMPARE(notifyCalls().size(), before + 1);
        const QVariantList args = notifyCalls().constLast();
        QCOMPARE(args[2].toString(), QString()); // no icon name that may not be installed
        QVariantMap hints;
        args[6].value<QDBusArgument>() >> hints;
        QVERIFY2(hints.contains(QStringLiteral("image-data")), qPrintable(hints.keys().join(' ')));
        const QDBusArgument data = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray bytes;
        data.beginStructure();
        data >> width >> height >> stride >> alpha >> bits >> channels >> bytes;
        data.endStructure();
        QCOMPARE(QSize(width, height), QSize(24, 24)); // the largest there is, up to 64 pixels
        QVERIFY(alpha);
        QCOMPARE(bits, 8);
        QCOMPARE(channels, 4);
        QCOMPARE(bytes.size(), stride * height);
        const QImage sent(reinterpret_cast<const uchar*>(bytes.constData()), width, height, stride,
                          QImage::Format_RGBA8888);
        QCOMPARE(sent.convertToFormat(QImage::Format_ARGB32),
                 icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // The service hands over an activation token for the click just before it says which action was
    // invoked (GNOME Shell, KDE Plasma); the click brings it along. A token for another notification,
    // or none, gives none.
    void click_bringsTheServicesActivationToken()
    {
        TNotifier notifier;
        QSignalSpy activated(&notifier, &TNotifier::activated);
        notifier.notify(QStringLiteral("Warning"), QStringLiteral("Timer Expires!"));
        QTRY_VERIFY(notifier.shownId() != 0);
        const uint id = notifier.shownId();

        emitSignal(QStringLiteral("ActivationToken"), QStringLiteral("us"), {id + 100, QStringLiteral("other")});
        emitSignal(QStringLiteral("ActivationToken"), QStringLiteral("us"), {id, QStringLiteral("token-1")});
        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, QStringLiteral("default")});
        QTRY_COMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("token-1"));

        // Used once: a later click without a token of its own has none.
        emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, QStringLiteral("default")});
        QTRY_COMPARE(activated.count(), 2);
        QCOMPARE(activated.at(1).at(0).toString(), QString());
    }
};

int main(int argc, char** argv)
{
    PrivateBus bus;
    if (!bus.startAsProcessBuses())
        qFatal("no dbus-daemon");
    g_bus = &bus;
    QApplication app(argc, argv);
    TestNotifier test;
    const int result = QTest::qExec(&test, argc, argv);
    bus.stop();
    return result;
}
#include "TestNotifier.moc"
