#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

// A private D-Bus daemon that a test starts and stops itself, standing in for the system or the
// session bus, and python-dbusmock templates served on it.
class PrivateBus
{
public:
    ~PrivateBus() { stop(); }

    bool start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return false;
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    // Starts the daemon as both the session and the system bus of this test process, for everything
    // in it that reaches for a bus later.
    bool startAsProcessBuses()
    {
        if (!start())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        return true;
    }
    void stop()
    {
        for (QProcess* mock : std::as_const(m_mocks)) {
            mock->kill();
            mock->waitForFinished(3000);
            delete mock;
        }
        m_mocks.clear();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    // Serves a dbusmock template as the given bus ("--system" or "--session") and waits for its name.
    bool startTemplate(const QString& templateName, const QString& busName, const char* busFlag)
    {
        return serve({QLatin1String(busFlag), QStringLiteral("--template"), templateName}, busName);
    }
    // Serves one object of a bare dbusmock, to be given its methods and properties with addMethod()
    // and addProperty(), and waits for its name.
    bool startMock(const QString& busName, const QString& path, const QString& interface, const char* busFlag)
    {
        return serve({QLatin1String(busFlag), busName, path, interface}, busName);
    }
    // Adds a property to a mock's object (dbusmock's AddProperty).
    bool addProperty(const QString& busName, const QString& path, const QString& interface, const QString& name,
                     const QVariant& value) const
    {
        QDBusInterface mock(busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), connection());
        return mock.call(QStringLiteral("AddProperty"), interface, name, QVariant::fromValue(QDBusVariant(value)))
                   .type() == QDBusMessage::ReplyMessage;
    }
    void killTemplates()
    {
        for (QProcess* mock : std::as_const(m_mocks)) {
            mock->kill();
            mock->waitForFinished(3000);
        }
    }

    // Qt returns the open connection when the name is already in use, so repeated calls, as in the
    // polling loop, do not open new ones.
    QDBusConnection connection() const { return QDBusConnection::connectToBus(address, QStringLiteral("test-probe")); }

    // The calls the mock has seen of one method, each as its argument list.
    QList<QVariantList> calls(const QString& busName, const QString& path, const QString& method) const
    {
        QDBusInterface mock(busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), connection());
        const QDBusMessage reply = mock.call(QStringLiteral("GetMethodCalls"), method);
        QList<QVariantList> result;
        // A failed query gives an empty list, the same as a method that was not called.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return result;
        // The reply is an array of structures, each a timestamp and a list of variants, and has to
        // be unpacked by hand in exactly that order; the timestamp is dropped.
        const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            quint64 timestamp = 0;
            QVariantList args;
            array.beginStructure();
            array >> timestamp >> args;
            array.endStructure();
            // Arguments can arrive wrapped in QDBusVariant; unwrapping one level lets a test
            // compare plain values.
            for (QVariant& a : args)
                if (a.canConvert<QDBusVariant>())
                    a = a.value<QDBusVariant>().variant();
            result << args;
        }
        array.endArray();
        return result;
    }

    // Replaces a method of the mock with Python code (dbusmock's AddMethod).
    bool addMethod(const QString& busName, const QString& path, const QString& interface, const QString& method,
                   const QString& inSig, const QString& outSig, const QString& code) const
    {
        QDBusInterface mock(busName, path, QStringLiteral("org.freedesktop.DBus.Mock"), connection());
        return mock.call(QStringLiteral("AddMethod"), interface, method, inSig, outSig, code).type() ==
               QDBusMessage::ReplyMessage;
    }

    QString address;

private:
    // Runs dbusmock with these arguments on this bus and waits (at most 10 s) for it to own busName.
    bool serve(const QStringList& arguments, const QString& busName)
    {
        auto* mock = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock->setProcessEnvironment(env);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        m_mocks << mock;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (connection().interface()->isServiceRegistered(busName))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QProcess m_daemon;
    QList<QProcess*> m_mocks;
};
