#include "common/AppPaths.h"
#include "fakes/AsNobody.h"
#include "fakes/Paths.h"
#include "settings/Settings.h"
#include "settings/SoundResolution.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Sound names resolved in a temporary folder laid out like an installation:
//   <app>/alarm.wav  <app>/bell.mp3  <app>/sounds/gong.ogg  <app>/Sounds (a folder)
//   <other>/bell.mp3  <other>/link-to-bell -> bell.mp3  <other>/dangling -> missing
class TestSoundResolution : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString app;   // AppPath, in the platform's separators and with a trailing one
    QString other; // a folder elsewhere, in the same form
    DefaultSoundFiles defaults;

    SoundResolution files() const { return SoundResolution(app, defaults); }

    // Opening for writing creates an empty file, and the destructor closes it. Empty is enough, as
    // the tests compare paths and do not read any sound.
    static void touch(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
    }

private slots:
    void initTestCase()
    {
        app = folderPath(tmp.path() + QStringLiteral("/app"));
        other = folderPath(tmp.path() + QStringLiteral("/other"));
        QDir().mkpath(app + QStringLiteral("sounds"));
        QDir().mkpath(app + QStringLiteral("Sounds.dir"));
        QDir().mkpath(other);
        touch(app + QStringLiteral("alarm.wav"));
        touch(app + QStringLiteral("bell.mp3"));
        touch(app + QStringLiteral("sounds/gong.ogg"));
        touch(other + QStringLiteral("bell.mp3"));
        touch(other + QStringLiteral("Träume.ogg"));
#ifndef Q_OS_WIN // see the links' cases
        QVERIFY(QFile::link(other + QStringLiteral("bell.mp3"), other + QStringLiteral("link-to-bell")));
        QVERIFY(QFile::link(other + QStringLiteral("missing"), other + QStringLiteral("dangling")));
        QVERIFY(QFile::link(app + QStringLiteral("sounds"), other + QStringLiteral("link-to-folder")));
#endif
    }
    void init()
    {
        defaults = DefaultSoundFiles();
        QVERIFY(QDir::setCurrent(other)); // the current folder must never matter
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "@" stands for AppPath, "~" for the other folder
        // Whether a file was found (for an empty name, the default): it is named as expanded, in the
        // platform's separators. A fallback is joined to the name's folder as text, in the name's own.
        QTest::addColumn<bool>("found");
        QTest::addRow("empty: default beside the program") << ""
                                                           << "@alarm.wav" << true;
        QTest::addRow("bare name that exists") << "bell.mp3"
                                               << "@bell.mp3" << true;
        QTest::addRow("bare name missing") << "nothing.mp3"
                                           << "@alarm.wav" << false;
        QTest::addRow("relative folder below the program") << "sounds/gong.ogg"
                                                           << "@sounds/gong.ogg" << true;
        QTest::addRow("relative folder, missing file") << "sounds/none.ogg"
                                                       << "@sounds/alarm.wav" << false;
        QTest::addRow("dot segments") << "sounds/../bell.mp3"
                                      << "@bell.mp3" << true;
        QTest::addRow("full path that exists") << "~bell.mp3"
                                               << "~bell.mp3" << true;
        QTest::addRow("full path, not normalised") << "~./../other/bell.mp3"
                                                   << "~bell.mp3" << true;
        QTest::addRow("full path missing: default in that folder") << "~none.mp3"
                                                                   << "~alarm.wav" << false;
        QTest::addRow("folder with trailing separator") << "~"
                                                        << "~alarm.wav" << false;
        QTest::addRow("a folder is no file") << "@Sounds.dir"
                                             << "@alarm.wav" << false;
        // Links are POSIX's: on Windows QFile::link makes a shortcut, which the file API, and so the
        // audio library, opens as a file of its own.
#ifndef Q_OS_WIN
        QTest::addRow("link to a file") << "~link-to-bell"
                                        << "~link-to-bell" << true;
        QTest::addRow("dangling link") << "~dangling"
                                       << "~alarm.wav" << false;
        QTest::addRow("link to a folder") << "~link-to-folder"
                                          << "~alarm.wav" << false;
#endif
        QTest::addRow("non-ASCII name") << "~Träume.ogg"
                                        << "~Träume.ogg" << true;
        QTest::addRow("blanks are kept") << " bell.mp3"
                                         << "@alarm.wav" << false;
    }
    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(bool, found);
        auto expand = [&](QString s) {
            if (s.startsWith(QLatin1Char('@')))
                s = app + s.mid(1);
            else if (s.startsWith(QLatin1Char('~')))
                s = other + s.mid(1);
            return s;
        };
        name = expand(name);
        QCOMPARE(files().ResolveAlarmSound(name), found ? nativePath(expand(expected)) : expand(expected));
        // The three differ only in their default.
        defaults.DefaultStartFile = defaults.DefaultBackFile = defaults.DefaultAlarmFile;
        QCOMPARE(files().ResolveStartSound(name), files().ResolveAlarmSound(name));
        QCOMPARE(files().ResolveBackSound(name), files().ResolveAlarmSound(name));
    }

    void chosenFile_belowTheProgramIsStoredRelative_letterCaseAsTheFileSystem_data()
    {
        QTest::addColumn<QString>("chosen"); // "@" stands for AppPath, "~" for the other folder
        QTest::addColumn<QString>("stored");
        QTest::addRow("in the program's folder") << "@bell.mp3"
                                                 << "bell.mp3";
        QTest::addRow("below it") << "@sounds/gong.ogg"
                                  << "sounds/gong.ogg";
        QTest::addRow("elsewhere") << "~bell.mp3"
                                   << "~bell.mp3";
        QTest::addRow("the program's folder again inside") << "@x@bell.mp3"
                                                           << "x@bell.mp3";
#ifdef Q_OS_WIN
        // Windows' file names ignore letter case: C:\BRV\ is the folder C:\brv\.
        QTest::addRow("the folder in capitals") << "@@APP/bell.mp3"
                                                << "bell.mp3";
#else
        // POSIX file names keep their case: /opt/BRV/ is another folder than /opt/brv/.
        QTest::addRow("the folder in capitals") << "@@APP/bell.mp3"
                                                << "@@APP/bell.mp3";
#endif
        QTest::addRow("a folder whose name begins like the program's") << "@@app2/bell.mp3"
                                                                       << "@@app2/bell.mp3";
    }
    void chosenFile_belowTheProgramIsStoredRelative_letterCaseAsTheFileSystem()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // "@@" is the program's parent folder.
        auto expand = [&](QString s) {
            s.replace(QStringLiteral("@@"), folderPath(tmp.path()));
            s.replace(QLatin1Char('@'), app);
            s.replace(QLatin1Char('~'), other);
            return nativePath(s);
        };
        QCOMPARE(files().soundNameForChosenFile(expand(chosen)), expand(stored));
    }

    // The settings' resolution of a sound that is due follows the default that the options dialog
    // last saved.
    void changedDefault_isReadAtTheCall()
    {
        Settings settings(AppPaths::inFolder(app));
        settings.LoadINI();
        DefaultSoundFiles changed = settings.defaults();
        changed.DefaultAlarmFile = QStringLiteral("bell.mp3");
        settings.SaveINI({}, {}, settings.sounds(), changed);
        QCOMPARE(settings.resolution().ResolveAlarmSound(QString()), app + QStringLiteral("bell.mp3"));
        changed.DefaultAlarmFile = QStringLiteral("gong.mp3");
        settings.SaveINI({}, {}, settings.sounds(), changed);
        QCOMPARE(settings.resolution().ResolveAlarmSound(QString()), app + QStringLiteral("gong.mp3"));
        QVERIFY(QFile::remove(app + QStringLiteral("brevimo.ini")));
    }

    void defaultWithAFolderOfItsOwn_standsForItself()
    {
        defaults.DefaultAlarmFile = other + QStringLiteral("bell.mp3");
        QCOMPARE(files().ResolveAlarmSound(QString()), other + QStringLiteral("bell.mp3"));
        QCOMPARE(files().ResolveAlarmSound(QStringLiteral("none.mp3")), other + QStringLiteral("bell.mp3"));
        QCOMPARE(files().ResolveAlarmSound(QStringLiteral("bell.mp3")), app + QStringLiteral("bell.mp3"));
    }

    // POSIX's: a link's target that its owner may not read. Under Wine the tests run as root, whom no
    // permission refuses, and a Windows shortcut is a file of its own, not the target's stand-in.
#ifndef Q_OS_WIN
    void unreadableLinkTarget_isNoFile()
    {
        touch(other + QStringLiteral("secret.wav"));
        QVERIFY(QFile::setPermissions(other + QStringLiteral("secret.wav"), QFileDevice::WriteOwner));
        QVERIFY(QFile::link(other + QStringLiteral("secret.wav"), other + QStringLiteral("link-to-secret")));
        // Others must be able to pass through to the fixtures.
        QVERIFY(QFile::setPermissions(tmp.path(),
                                      QFile::permissions(tmp.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const AsNobody nobody;
        QCOMPARE(files().ResolveAlarmSound(other + QStringLiteral("link-to-secret")),
                 other + QStringLiteral("alarm.wav"));
        // A readable one, to show that it is the permission that decides.
        QCOMPARE(files().ResolveAlarmSound(other + QStringLiteral("link-to-bell")),
                 other + QStringLiteral("link-to-bell"));
    }
#endif // Q_OS_WIN
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSoundResolution)
#include "TestSoundResolution.moc"
