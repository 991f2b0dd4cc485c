/*
 * Installs the build tree once into a temporary prefix and checks what a user would get: the files
 * are there, the link in bin leads to the program's folder, the program starts, and the desktop
 * metadata passes its validators. Qt Test runs initTestCase first and then the slots in the order
 * they are declared, so the tests all work on that one installation. A slot ending in _data
 * supplies the rows for the slot of the same name.
 */
#include "common/AppPaths.h"
#include "common/Gettext.h"
#include "settings/Settings.h"
#include "settings/SoundResolution.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// cmake --install into a temporary prefix: the files, the link in bin, and the program found through
// the link with its catalogues and sounds beside its real self.
class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir prefix;
    // The trailing slash matters: the value is compared with AppPath as it stands, and file names
    // are appended to it directly.
    QString lib() const { return prefix.path() + QStringLiteral("/lib/brevimo/"); }
    QString link() const { return prefix.path() + QStringLiteral("/bin/brevimo"); }

private slots:
    void initTestCase()
    {
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BREVIMO_BUILD_DIR),
                                                      QStringLiteral("--prefix"), prefix.path()});
        // The exit code means something only once the process has ended, hence the wait of up to
        // two minutes. When a check fails in initTestCase, Qt Test runs none of the tests that
        // need the installation.
        QVERIFY(install.waitForFinished(120000));
        QCOMPARE(install.exitCode(), 0);
    }

    void files_arePresent_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"lib/brevimo/brevimo", "lib/brevimo/start.wav", "lib/brevimo/alarm.wav", "lib/brevimo/back.wav",
              "lib/brevimo/warn.wav", "lib/brevimo/locale/de/LC_MESSAGES/brevimo.mo",
              "share/applications/org.brevimo.Brevimo.desktop", "share/metainfo/org.brevimo.Brevimo.metainfo.xml",
              "share/icons/hicolor/scalable/apps/brevimo.svg", "share/icons/hicolor/16x16/apps/brevimo.png",
              "share/icons/hicolor/48x48/apps/brevimo.png", "share/icons/hicolor/256x256/apps/brevimo.png"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }
    void files_arePresent()
    {
        QFETCH(QString, path);
        const QFileInfo info(prefix.path() + QLatin1Char('/') + path);
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(path));
    }

    void link_leadsToTheRealProgram_whichFindsItsFiles()
    {
        QVERIFY(QFileInfo(link()).isSymLink());
        const AppPaths paths = AppPaths::forExecutable(link());
        QCOMPARE(paths.AppPath, lib());
        QCOMPARE(paths.AppName, QStringLiteral("brevimo"));
        // The language is set before the catalogue is bound. Without the German catalogue the
        // lookup below would give back the English word.
        qputenv("LANG", "de_DE.UTF-8");
        gnugettext::resetForTesting();
        gnugettext::bindtextdomain(paths.AppName, paths.localeFolder());
        gnugettext::textdomain(paths.AppName);
        QCOMPARE(gnugettext::gettext("Options"), QStringLiteral("Optionen"));
        const SoundResolution files = Settings(paths).resolution();
        // Given an empty name, the resolution falls back to the sound installed beside the
        // program.
        QCOMPARE(files.ResolveAlarmSound(QString()), lib() + QStringLiteral("alarm.wav"));
        QVERIFY(soundFileExists(files.ResolveStartSound(QString())));
        QVERIFY(soundFileExists(files.ResolveBackSound(QString())));
    }

    void startedThroughTheLink_runs_andEndsOnSigterm()
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These two let the program run on a machine with no display and no sound device.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        program.setProcessEnvironment(env);
        program.start(link(), {});
        QVERIFY(program.waitForStarted(5000));
        // waitForFinished returns false when its time is up, so a program that quits or crashes
        // within 1.5 seconds fails here.
        QVERIFY(!program.waitForFinished(1500)); // still running
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(5000));
        // QProcess reports a process killed by a signal as CrashExit; one that caught SIGTERM and
        // returned from main would give NormalExit.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit); // ended by the signal, not hanging on
    }

    void desktopFiles_validate_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{prefix.path() +
                                                      "/share/applications/org.brevimo.Brevimo.desktop"};
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList{"validate", "--no-net",
                                                 prefix.path() + "/share/metainfo/org.brevimo.Brevimo.metainfo.xml"};
    }
    void desktopFiles_validate()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        // A validator missing from the machine skips its row instead of failing it.
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("validator not installed");
        QProcess check;
        check.setProcessChannelMode(QProcess::ForwardedChannels);
        check.start(tool, args);
        QVERIFY(check.waitForFinished(60000));
        QCOMPARE(check.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "TestInstall.moc"
