/*
 * Starts real programs through launchDetached and checks what reaches them. A shell script,
 * written once before the tests, puts its arguments, folder, environment and stream targets into a
 * report file, and the first test reads that report back line by line. The second test feeds in
 * programs that cannot start and compares the returned reason, where an empty string means the
 * start went well. The cases share one temporary folder, so the report is removed before each of
 * them.
 */
#include "fakes/Files.h"
#include "system/CommandLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Real programs started as the alarm's command starts them: a script that writes down what it was
// given and where it stands. POSIX: the script is a shell script, and /proc says where its output goes.
class TestCommandLauncher : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString report() const { return dir.filePath(QStringLiteral("report")); }

    // Waits for the detached script to have written its report.
    QStringList reportLines() const
    {
        QStringList lines;
        const auto done = [&] {
            lines = QString::fromUtf8(readFile(report())).split(QLatin1Char('\n'));
            return lines.contains(QStringLiteral("end"));
        };
        // A timeout gives an empty list, so the caller's comparison of lines fails instead of the
        // test hanging.
        if (!QTest::qWaitFor(done, 10000))
            return {};
        return lines;
    }

private slots:
    // Descriptor 3 keeps the script's original output, because the lines that write the report
    // redirect their own. The report grows under a .tmp name and is renamed at the end, so a
    // reader never meets half of it.
    void initTestCase()
    {
        // Each argument on a line of its own, then its folder, its environment's mark, where its
        // output goes, and whether reading its input ends at once.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tell.sh")),
                          "#!/bin/sh\n"
                          "exec 3>&1\n"
                          "out='" +
                              QFile::encodeName(report()) +
                              "'\n"
                              "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.tmp\"\n"
                              "pwd >> \"$out.tmp\"\n"
                              "printf 'mark=%s\\n' \"$BREVIMO_TEST_MARK\" >> \"$out.tmp\"\n"
                              "readlink /proc/$$/fd/3 >> \"$out.tmp\"\n"
                              "cat > /dev/null && echo input-ended >> \"$out.tmp\"\n"
                              "echo 'to nobody'\n"
                              "echo end >> \"$out.tmp\"\n"
                              "mv \"$out.tmp\" \"$out\"\n"));
        QFile script(dir.filePath(QStringLiteral("tell.sh")));
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("bin")));
        // Copied after the execute bit is set, since QFile::copy carries the permissions over.
        QVERIFY(QFile::copy(script.fileName(), dir.filePath(QStringLiteral("bin/tell"))));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "not a program\n"));
    }
    // A report left by the previous row would satisfy the wait at once and hide a program that
    // never ran.
    void init() { QFile::remove(report()); }

    void words_reachTheProgramAsTheyAre_inTheFolder_withTheUsersEnvironment_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addRow("full path") << dir.filePath(QStringLiteral("tell.sh"));
        QTest::addRow("relative to the folder") << QStringLiteral("bin/tell");
        QTest::addRow("on the PATH") << QStringLiteral("tell");
    }
    void words_reachTheProgramAsTheyAre_inTheFolder_withTheUsersEnvironment()
    {
        QFETCH(QString, program);
        const QByteArray path = qgetenv("PATH");
        // The folder goes in front of the old PATH, not in its place: the script itself needs cat,
        // readlink and mv.
        qputenv("PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ':' + path);
        qputenv("BREVIMO_TEST_MARK", "set by the user");
        // Each argument would change if a shell or a joined command line stood in between: a
        // space, both kinds of quotes, an empty word, shell characters and a non-ASCII letter.
        const QString why = launchDetached({program, QStringLiteral("Green Tea"), QStringLiteral("it's \"ready\""),
                                            QString(), QStringLiteral("$HOME; rm -rf *"), QStringLiteral("Grüner Tee")},
                                           folder());
        // Restored before the first check, because a failing QCOMPARE leaves the function at once.
        qputenv("PATH", path);
        QCOMPARE(why, QString());
        const QStringList lines = reportLines();
        QCOMPARE(lines.mid(0, 5), (QStringList{"[Green Tea]", "[it's \"ready\"]", "[]", "[$HOME; rm -rf *]",
                                               QStringLiteral("[Grüner Tee]")}));
        QCOMPARE(lines.value(5), QDir(folder()).canonicalPath());
        QCOMPARE(lines.value(6), QStringLiteral("mark=set by the user"));
        QCOMPARE(lines.value(7), QStringLiteral("/dev/null"));   // its output dropped
        QCOMPARE(lines.value(8), QStringLiteral("input-ended")); // nothing to read
    }

    void programThatCannotStart_saysWhy_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("why");
        QTest::addRow("no such program") << "no-such-program-anywhere"
                                         << "there is no such program";
        QTest::addRow("no such file") << dir.filePath(QStringLiteral("missing.sh")) << "there is no such program";
        QTest::addRow("not executable") << dir.filePath(QStringLiteral("plain.txt"))
                                        << "it is not a program that can be run";
        // A folder usually has its execute bits set, so that bit alone must not pass for a
        // program.
        QTest::addRow("a folder") << QStringLiteral("./bin") << "it is not a program that can be run";
        QTest::addRow("nothing") << QString() << "there is no such program";
    }
    void programThatCannotStart_saysWhy()
    {
        QFETCH(QString, program);
        QFETCH(QString, why);
        QCOMPARE(launchDetached({program, QStringLiteral("x")}, folder()), why);
    }
};

QTEST_GUILESS_MAIN(TestCommandLauncher)
#include "TestCommandLauncher.moc"
