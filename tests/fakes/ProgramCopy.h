#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// What one run of the program printed and how it ended: exitCode is -1 when it hung or crashed.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

// The real program copied, with the default sounds, into a temporary folder of its own, so that the
// settings and state beside it are the test's; and runs of it on a given session bus.
class ProgramCopy
{
public:
    QTemporaryDir folder;

    QString path() const { return folder.filePath(QStringLiteral("brevimo")); }

    // Copies the program and its sounds from the build and writes the settings file; false when any
    // of it failed.
    bool install(const QByteArray& settings)
    {
        if (!folder.isValid())
            return false;
        const QDir bin(qEnvironmentVariable("BREVIMO_BIN_DIR"));
        if (!QFile::copy(bin.filePath(QStringLiteral("brevimo")), path()))
            return false;
        for (const QString& sound : bin.entryList({QStringLiteral("*.wav")}, QDir::Files))
            if (!QFile::copy(bin.filePath(sound), folder.filePath(sound)))
                return false;
        QFile ini(folder.filePath(QStringLiteral("brevimo.ini")));
        return ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size();
    }

    static QProcessEnvironment onBus(const QString& busAddress)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        return env;
    }

    // A start with these arguments, waited for (at most 20 s).
    ProgramRun run(const QStringList& arguments, const QString& busAddress) const
    {
        QProcess process;
        process.setProcessEnvironment(onBus(busAddress));
        QElapsedTimer clock;
        clock.start();
        process.start(path(), arguments);
        ProgramRun result;
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.ms = clock.elapsed();
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
};
