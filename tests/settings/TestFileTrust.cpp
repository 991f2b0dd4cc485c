/*
 * Checks which settings files commandTrust() lets supply a command, by building real files, pipes,
 * folders and links and comparing the reason it gives. Two data-driven tests split the question:
 * one varies the file and the folder it lies in, the other the folders and links further up the
 * path. Before each row init() makes a fresh temporary folder, so modes and owners set by one row
 * cannot reach the next. A row with an empty reason expects trust, and a row with a reason expects
 * refusal. The last test covers a name without a folder.
 */
#include "settings/FileTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

// Which settings files may supply a command, on real files and folders in a temporary folder. The
// temporary folder lies in /tmp, which is sticky: the way down to it is safe. Giving a file to
// another user takes root, as CI runs the tests; otherwise those rows are skipped.
class TestFileTrust : public QObject
{
    Q_OBJECT

    static constexpr uid_t kNobody = 65534;

    // lchown() changes the owner of a symbolic link itself, where chown() would follow it and give
    // away the target instead. The row with another user's link depends on this.
    static bool giveAway(const QString& path)
    {
        return lchown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
    }
    // chmod() sets the bits exactly, while the mode of a newly created file or folder is cut down
    // by the umask. A failed check here marks the test as failed but returns only from this
    // helper, so the caller runs on.
    static void setMode(const QString& path, mode_t mode)
    {
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // Called with "%1" as the path, it puts the mark back into the text, so a data row can hold
    // the whole message before the real folder is known.
    static QString otherUsersMayReplaceThrough(const QString& path)
    {
        return QStringLiteral("Other users may replace the settings file through %1.").arg(path);
    }

    std::optional<QTemporaryDir> m_dir; // a fresh one for each row
    QString m_root;                     // its path as the file system resolves it

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // The expected reasons name folders as they resolve; if the temporary path itself led
        // through a link, the plain path would not match them.
        m_root = QFileInfo(m_dir->path()).canonicalFilePath();
    }

    void file_trustedOnlyWhenNoOneElseMayWriteIt_data()
    {
        // Qt Test builds the rows before init() has run for them, so they cannot contain m_root;
        // the test fills in %1.
        QTest::addColumn<QString>("kind");       // file, missing, link, fifo, folder
        QTest::addColumn<int>("fileMode");       // of a file
        QTest::addColumn<bool>("fileGivenAway"); // to another user
        QTest::addColumn<int>("folderMode");     // of the folder the file lies in
        QTest::addColumn<bool>("folderGivenAway");
        QTest::addColumn<QString>("reason"); // empty when trusted; %1 is the folder
        QTest::addRow("private file") << "file" << 0600 << false << 0700 << false << "";
        QTest::addRow("readable by all") << "file" << 0644 << false << 0755 << false << "";
        QTest::addRow("missing file") << "missing" << 0 << false << 0700 << false << "";
        QTest::addRow("group may write") << "file" << 0660 << false << 0700 << false
                                         << "Other users may change the settings file.";
        QTest::addRow("others may write")
            << "file" << 0602 << false << 0700 << false << "Other users may change the settings file.";
        QTest::addRow("another user's") << "file" << 0600 << true << 0700 << false
                                        << "The settings file belongs to another user.";
        QTest::addRow("symbolic link") << "link" << 0600 << false << 0700 << false
                                       << "The settings file is a symbolic link.";
        QTest::addRow("named pipe") << "fifo" << 0600 << false << 0700 << false
                                    << "The settings file is not a regular file.";
        QTest::addRow("folder") << "folder" << 0700 << false << 0700 << false
                                << "The settings file is not a regular file.";
        QTest::addRow("folder the group may write")
            << "file" << 0600 << false << 0770 << false << otherUsersMayReplaceThrough("%1");
        QTest::addRow("folder all may write")
            << "file" << 0600 << false << 0777 << false << otherUsersMayReplaceThrough("%1");
        // A missing file is accepted in a private folder, but where all may write, another user
        // could create it with commands of their own.
        QTest::addRow("missing file, folder all may write")
            << "missing" << 0 << false << 0777 << false << otherUsersMayReplaceThrough("%1");
        // In a sticky folder, users who do not own the folder may rename or delete only their own
        // entries, so write access for all does not let them swap this file.
        QTest::addRow("sticky folder all may write") << "file" << 0600 << false << 01777 << false << "";
        // 0755 gives no write bit to others; the refusal rests on the owner alone, who can write
        // there or change the mode.
        QTest::addRow("another user's folder")
            << "file" << 0600 << false << 0755 << true << otherUsersMayReplaceThrough("%1");
    }
    void file_trustedOnlyWhenNoOneElseMayWriteIt()
    {
        QFETCH(QString, kind);
        QFETCH(int, fileMode);
        QFETCH(bool, fileGivenAway);
        QFETCH(int, folderMode);
        QFETCH(bool, folderGivenAway);
        QFETCH(QString, reason);
        if ((fileGivenAway || folderGivenAway) && geteuid() != 0)
            QSKIP("only root may give a file to another user");

        const QString folder = m_root + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/brevimo.ini");
        const QString real = m_root + QStringLiteral("/real.ini"); // a link's target, trusted itself
        QFile target(real);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        setMode(real, 0600);
        if (kind == QLatin1String("file")) {
            QFile settings(file);
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("[Commands]\n");
            settings.close();
            setMode(file, mode_t(fileMode));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(real, file));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), mode_t(fileMode)), 0);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(file));
        }
        if (fileGivenAway)
            QVERIFY(giveAway(file));
        setMode(folder, mode_t(folderMode));
        if (folderGivenAway)
            QVERIFY(giveAway(folder));

        const settings::FileTrust trust = settings::commandTrust(file);
        // arg() is called only where there is a %1 to fill, because Qt prints a warning for a
        // string without one.
        QCOMPARE(trust.reason, reason.contains(QLatin1String("%1")) ? reason.arg(folder) : reason);
        QCOMPARE(trust.trusted, reason.isEmpty());
    }

    // The folders above the file's, and the links on the way, as the path resolves.
    void path_everyFolderAndLinkOnTheWay_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("reason"); // %1 is the temporary folder
        QTest::addRow("folder above the file's, open to all") << "open" << otherUsersMayReplaceThrough("%1/open");
        QTest::addRow("through own link to a safe folder") << "own link"
                                                           << "";
        QTest::addRow("through own link into an open folder")
            << "link into open" << otherUsersMayReplaceThrough("%1/open");
        // The reason names the link itself: its owner could point it at another folder, although
        // it now leads to safe/config.
        QTest::addRow("through another user's link") << "their link" << otherUsersMayReplaceThrough("%1/their");
        QTest::addRow("through a relative link and ..") << "relative link"
                                                        << "";
        QTest::addRow("through a link loop") << "loop"
                                             << "The settings file cannot be examined.";
        QTest::addRow("back up with ..") << "dot-dot"
                                         << "";
        QTest::addRow("missing folder") << "missing folder"
                                        << "";
        QTest::addRow("file where a folder should be") << "not a folder"
                                                       << "The settings file cannot be examined.";
    }
    void path_everyFolderAndLinkOnTheWay()
    {
        QFETCH(QString, layout);
        QFETCH(QString, reason);
        const QString& root = m_root;
        QVERIFY(QDir(root).mkpath(QStringLiteral("safe/config")));
        QVERIFY(QDir(root).mkpath(QStringLiteral("open/config")));
        setMode(root + QStringLiteral("/open"), 0777);
        for (const char* folder : {"safe", "open"}) {
            QFile settings(root + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/config/brevimo.ini"));
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.close();
            setMode(settings.fileName(), 0600);
        }
        QString file;
        if (layout == QLatin1String("open")) {
            file = root + QStringLiteral("/open/config/brevimo.ini");
        } else if (layout == QLatin1String("own link")) {
            QVERIFY(QFile::link(root + QStringLiteral("/safe/config"), root + QStringLiteral("/mine")));
            file = root + QStringLiteral("/mine/brevimo.ini");
        } else if (layout == QLatin1String("link into open")) {
            QVERIFY(QFile::link(root + QStringLiteral("/open/config"), root + QStringLiteral("/mine")));
            file = root + QStringLiteral("/mine/brevimo.ini");
        } else if (layout == QLatin1String("their link")) {
            if (geteuid() != 0)
                QSKIP("only root may give a link to another user");
            QVERIFY(QFile::link(root + QStringLiteral("/safe/config"), root + QStringLiteral("/their")));
            QVERIFY(giveAway(root + QStringLiteral("/their")));
            file = root + QStringLiteral("/their/brevimo.ini");
        } else if (layout == QLatin1String("relative link")) {
            // The link is read from the folder it lies in, root/safe: ".." leads to root, then
            // "safe", "." and "config" lead to root/safe/config. symlink() stores this text as it
            // is given.
            QCOMPARE(symlink("../safe/./config", QFile::encodeName(root + QStringLiteral("/safe/up")).constData()), 0);
            file = root + QStringLiteral("/safe/up/brevimo.ini");
        } else if (layout == QLatin1String("loop")) {
            // Each link names the other by a relative name, so resolving a leads to b and back to
            // a without end. The first may point at a name that does not exist yet.
            QCOMPARE(symlink("b", QFile::encodeName(root + QStringLiteral("/a")).constData()), 0);
            QCOMPARE(symlink("a", QFile::encodeName(root + QStringLiteral("/b")).constData()), 0);
            file = root + QStringLiteral("/a/brevimo.ini");
        } else if (layout == QLatin1String("dot-dot")) {
            // Back up the way walked: the same folder.
            file = root + QStringLiteral("/safe/config/../config/brevimo.ini");
        } else if (layout == QLatin1String("missing folder")) {
            file = root + QStringLiteral("/safe/none/brevimo.ini");
        } else if (layout == QLatin1String("not a folder")) {
            // brevimo.ini, a regular file, is used as a folder here, which the system refuses to
            // walk through; unlike the missing folder above, this is not a trusted case.
            file = root + QStringLiteral("/safe/config/brevimo.ini/brevimo.ini");
        }
        const settings::FileTrust trust = settings::commandTrust(file);
        QCOMPARE(trust.reason, reason.contains(QLatin1String("%1")) ? reason.arg(root) : reason);
        QCOMPARE(trust.trusted, reason.isEmpty());
    }

    void relativeName_takenFromTheCurrentFolder()
    {
        QFile settings(m_root + QStringLiteral("/brevimo.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.close();
        // The open mode proves that the file was really found: a missing file in this private
        // folder would give an empty reason instead.
        setMode(settings.fileName(), 0666);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_root));
        const settings::FileTrust trust = settings::commandTrust(QStringLiteral("brevimo.ini"));
        // The old folder is restored before the comparison, since a failing QCOMPARE returns at
        // once and would leave the process in a folder that is about to be deleted.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(trust.reason, QStringLiteral("Other users may change the settings file."));
    }
};

// Runs without a GUI application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestFileTrust)
#include "TestFileTrust.moc"
