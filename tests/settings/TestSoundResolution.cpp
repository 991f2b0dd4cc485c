/*
 * Checks both directions between a stored sound name and a file on disk: the Resolve functions
 * turn a name into a full path and fall back to a default, and soundNameForChosenFile turns a
 * picked path into the name to store. initTestCase builds the folders, files and links once. init
 * then runs before each test function and each data row and restores the globals, because some
 * tests overwrite the default. Rows use short markers for the two folders, since the temporary
 * path is known only at run time.
 */
#include "common/AppPaths.h"
#include "fakes/AsNobody.h"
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
    QString app;   // AppPath, with its trailing separator
    QString other; // a folder elsewhere, with its trailing separator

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
        app = tmp.path() + QStringLiteral("/app/");
        other = tmp.path() + QStringLiteral("/other/");
        QDir().mkpath(app + QStringLiteral("sounds"));
        QDir().mkpath(app + QStringLiteral("Sounds.dir"));
        QDir().mkpath(other);
        touch(app + QStringLiteral("alarm.wav"));
        touch(app + QStringLiteral("bell.mp3"));
        touch(app + QStringLiteral("sounds/gong.ogg"));
        touch(other + QStringLiteral("bell.mp3"));
        touch(other + QStringLiteral("Träume.ogg"));
        // The target comes first and the link's own name second.
        QVERIFY(QFile::link(other + QStringLiteral("bell.mp3"), other + QStringLiteral("link-to-bell")));
        // Nothing named "missing" is created, so this link exists while its target does not.
        QVERIFY(QFile::link(other + QStringLiteral("missing"), other + QStringLiteral("dangling")));
        QVERIFY(QFile::link(app + QStringLiteral("sounds"), other + QStringLiteral("link-to-folder")));
    }
    void init()
    {
        // Runs again for each data row, so a default changed by one test does not leak into the
        // next.
        AppPath = app;
        DefaultAlarmFile = QStringLiteral("alarm.wav");
        // This folder has a bell.mp3 too. If a bare "bell.mp3" were looked up in the current
        // folder, the result would lie here instead of below AppPath and the row for it would
        // fail.
        QVERIFY(QDir::setCurrent(other)); // the current folder must never matter
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "@" stands for AppPath, "~" for the other folder
        QTest::addRow("empty: default beside the program") << ""
                                                           << "@alarm.wav";
        QTest::addRow("bare name that exists") << "bell.mp3"
                                               << "@bell.mp3";
        QTest::addRow("bare name missing") << "nothing.mp3"
                                           << "@alarm.wav";
        QTest::addRow("relative folder below the program") << "sounds/gong.ogg"
                                                           << "@sounds/gong.ogg";
        // The folder part of the name survives the fallback. No sounds/alarm.wav was created, so
        // the default is returned without having to exist.
        QTest::addRow("relative folder, missing file") << "sounds/none.ogg"
                                                       << "@sounds/alarm.wav";
        QTest::addRow("dot segments") << "sounds/../bell.mp3"
                                      << "@bell.mp3";
        QTest::addRow("full path that exists") << "~bell.mp3"
                                               << "~bell.mp3";
        // Expands to <other>/./../other/bell.mp3; the dot segments must be gone from the result.
        QTest::addRow("full path, not normalised") << "~./../other/bell.mp3"
                                                   << "~bell.mp3";
        QTest::addRow("full path missing: default in that folder") << "~none.mp3"
                                                                   << "~alarm.wav";
        // The name ends in a separator and so has no file part; the default is put straight into
        // that folder.
        QTest::addRow("folder with trailing separator") << "~"
                                                        << "~alarm.wav";
        // The path exists but is a folder, so its last segment is replaced by the default as if it
        // were a missing file.
        QTest::addRow("a folder is no file") << "@Sounds.dir"
                                             << "@alarm.wav";
        // The link's own path comes back, not the path of its target.
        QTest::addRow("link to a file") << "~link-to-bell"
                                        << "~link-to-bell";
        QTest::addRow("dangling link") << "~dangling"
                                       << "~alarm.wav";
        // The default lands beside the link, in the other folder, and not inside the folder the
        // link points to.
        QTest::addRow("link to a folder") << "~link-to-folder"
                                          << "~alarm.wav";
        QTest::addRow("non-ASCII name") << "~Träume.ogg"
                                        << "~Träume.ogg";
        // With the leading blank trimmed this would find bell.mp3; untrimmed, no such file exists
        // and the default is used.
        QTest::addRow("blanks are kept") << " bell.mp3"
                                         << "@alarm.wav";
    }
    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Looks at the first character alone. A name without a marker stays relative, which is the
        // very case several rows test.
        auto expand = [&](QString s) {
            if (s.startsWith(QLatin1Char('@')))
                s = app + s.mid(1);
            else if (s.startsWith(QLatin1Char('~')))
                s = other + s.mid(1);
            return s;
        };
        name = expand(name);
        QCOMPARE(ResolveAlarmSound(name), expand(expected));
        // The three differ only in their default.
        DefaultStartFile = DefaultBackFile = DefaultAlarmFile;
        // The alarm result was just checked against the expected path, so equality here checks the
        // other two functions as well.
        QCOMPARE(ResolveStartSound(name), ResolveAlarmSound(name));
        QCOMPARE(ResolveBackSound(name), ResolveAlarmSound(name));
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
        // Expands to the program's folder, an "x", then the whole program path once more. Only the
        // leading occurrence may be cut off; the second must stay in the stored name.
        QTest::addRow("the program's folder again inside") << "@x@bell.mp3"
                                                           << "x@bell.mp3";
        // POSIX file names keep their case: /opt/BRV/ is another folder than /opt/brv/.
        QTest::addRow("the folder in capitals") << "@@APP/bell.mp3"
                                                << "@@APP/bell.mp3";
        // app2 shares the letters of "app" but not the separator after them, so a prefix
        // comparison that leaves out the separator would wrongly shorten this path.
        QTest::addRow("a folder whose name begins like the program's") << "@@app2/bell.mp3"
                                                                       << "@@app2/bell.mp3";
    }
    void chosenFile_belowTheProgramIsStoredRelative_letterCaseAsTheFileSystem()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        // "@@" is the program's parent folder.
        auto expand = [&](QString s) {
            // The double marker has to go first, otherwise the next replacement would turn each of
            // its halves into the program's folder.
            s.replace(QStringLiteral("@@"), tmp.path() + QLatin1Char('/'));
            s.replace(QLatin1Char('@'), app);
            s.replace(QLatin1Char('~'), other);
            return s;
        };
        QCOMPARE(soundNameForChosenFile(expand(chosen)), expand(stored));
    }

    void changedDefault_isReadAtTheCall()
    {
        DefaultAlarmFile = QStringLiteral("bell.mp3");
        QCOMPARE(ResolveAlarmSound(QString()), app + QStringLiteral("bell.mp3"));
        // No gong.mp3 exists in the program's folder, yet the default is returned: an empty name
        // yields the default without a check on disk.
        DefaultAlarmFile = QStringLiteral("gong.mp3");
        QCOMPARE(ResolveAlarmSound(QString()), app + QStringLiteral("gong.mp3"));
    }

    void defaultWithAFolderOfItsOwn_standsForItself()
    {
        DefaultAlarmFile = other + QStringLiteral("bell.mp3");
        QCOMPARE(ResolveAlarmSound(QString()), other + QStringLiteral("bell.mp3"));
        // A missing bare name would normally give a path below AppPath. A default that is a full
        // path replaces that folder too, while the next line shows that an existing file still
        // wins over it.
        QCOMPARE(ResolveAlarmSound(QStringLiteral("none.mp3")), other + QStringLiteral("bell.mp3"));
        QCOMPARE(ResolveAlarmSound(QStringLiteral("bell.mp3")), app + QStringLiteral("bell.mp3"));
    }

    void unreadableLinkTarget_isNoFile()
    {
        touch(other + QStringLiteral("secret.wav"));
        // Leaves the owner write permission and nobody read permission, so the file exists but
        // cannot be opened for reading.
        QVERIFY(QFile::setPermissions(other + QStringLiteral("secret.wav"), QFileDevice::WriteOwner));
        QVERIFY(QFile::link(other + QStringLiteral("secret.wav"), other + QStringLiteral("link-to-secret")));
        // Others must be able to pass through to the fixtures.
        QVERIFY(QFile::setPermissions(tmp.path(),
                                      QFile::permissions(tmp.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther));
        // Created after the fixtures are complete, because changing permissions and adding links
        // needs the rights of their owner.
        const AsNobody nobody;
        QCOMPARE(ResolveAlarmSound(other + QStringLiteral("link-to-secret")), other + QStringLiteral("alarm.wav"));
        // A readable one, to show that it is the permission that decides.
        QCOMPARE(ResolveAlarmSound(other + QStringLiteral("link-to-bell")), other + QStringLiteral("link-to-bell"));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSoundResolution)
#include "TestSoundResolution.moc"
