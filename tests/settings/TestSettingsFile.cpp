/*
 * Qt Test cases that check how Settings, the task list reader, the caption comparer and IniFile
 * turn .ini text into tasks and sounds and back. Most cases put bytes into brevimo.ini in one
 * temporary folder, go through loadSettings or saveSettings, and then compare the bytes on disk,
 * the list in memory and listBox, which is filled only by the tasksChanged signal. The folder
 * outlives the single test while the Settings object does not, so init removes the file and builds
 * a new object before each test function and data row. Tests that make a config folder or guard a
 * folder with ReadOnly undo that themselves. Fixtures for a function come from the function of the
 * same name ending in _data.
 */
#include "common/AppError.h"
#include "common/AppPaths.h"
#include "fakes/Files.h"
#include "fakes/ReadOnly.h"
#include "fakes/Tasks.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/SoundResolution.h"
#include "settings/TaskComparer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <numeric>

Q_DECLARE_METATYPE(TQuickTaskList)

namespace {

// A task list as text, one task a line in the file's own format.
QString describe(const TQuickTaskList& tasks)
{
    QStringList lines;
    for (const TQuickTaskInfo& t : tasks)
        lines << settings::formatTask(t);
    return lines.join(QLatin1Char('\n'));
}

// The list that a load gives when the file holds no task, in the order before any sorting. Flags
// are written as -1 for true and 0 for false, and an empty sound leaves nothing between its bars.
const QString kBuiltIn = QStringLiteral("Take a Nap|3600||0|0||0\nCooking Rice|1080||-1|-1||0");

// The positions 0 to n-1, which tell SaveINI to keep the whole draft; three tasks give 0, 1, 2 and
// an empty list gives an empty one.
QList<int> everyIndex(const TQuickTaskList& tasks)
{
    QList<int> all(tasks.size());
    std::iota(all.begin(), all.end(), 0);
    return all;
}

} // namespace

// The settings file: small .ini fixtures as users write them, and the files the program writes.
class TestSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Lives from init to cleanup; the accessors below dereference it without a check, so they are
    // for use inside a test only.
    std::unique_ptr<Settings> settings;
    // The captions of the saved tasks, as a window's list box takes them when the list changes.
    QStringList listBox;

    const AppPaths& paths() const { return settings->paths(); }
    // A reference to the list Settings holds now, not a snapshot. A test that edits tasks or needs
    // an earlier state takes a copy first, as draft and saved do.
    const TQuickTaskList& tasks() const { return settings->tasks(); }
    QString iniPath() const { return dir.path() + QStringLiteral("/brevimo.ini"); }
    // A failing QVERIFY returns from this helper alone by default: the test is marked as failed,
    // but its next statements still run.
    void writeIni(const QByteArray& content) { QVERIFY(writeFile(iniPath(), content)); }
    QByteArray readIni() const { return readFile(iniPath()); }
    void loadSettings()
    {
        // Emptied first, so that what listBox holds afterwards came from a signal sent by this
        // very load. A load that changed the tasks silently would leave it empty and fail the
        // comparisons.
        listBox.clear();
        settings->LoadINI();
    }
    // The options dialog's OK with draft, keeping every task of it, and the sounds as they stand.
    void saveSettings(const TQuickTaskList& draft)
    {
        settings->SaveINI(draft, everyIndex(draft), settings->sounds(), settings->defaults());
    }

private slots:
    // QTemporaryDir creates its folder for the owner alone, and setPermissions replaces the whole
    // set, so the two added bits are combined with those already there.
    void initTestCase()
    {
        // Others must be able to pass through to the fixtures (see ReadOnly).
        QFile::setPermissions(dir.path(),
                              QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    void init()
    {
        // The file of the previous test or row would otherwise be read by the next one, as they
        // share the folder.
        QFile::remove(iniPath());
        settings = std::make_unique<Settings>(AppPaths::inFolder(dir.path()));
        listBox.clear();
        // The slot ignores the signal's argument and reads the list back from Settings, so the new
        // list has to be in place before the signal goes out. The connection ends when cleanup
        // destroys the sender.
        connect(settings.get(), &Settings::tasksChanged, this, [this] {
            listBox.clear();
            for (const TQuickTaskInfo& task : settings->tasks())
                listBox << task.Caption;
        });
    }
    void cleanup() { settings.reset(); }

    void firstRun_defaultsAndBuiltInTasks_noFileWritten()
    {
        loadSettings();
        QCOMPARE(settings->sounds().SoundStart, QStringLiteral("start.wav"));
        QCOMPARE(settings->sounds().SoundAlarm, QStringLiteral("alarm.wav"));
        QCOMPARE(settings->sounds().SoundBack, QStringLiteral("back.wav"));
        QVERIFY(!settings->sounds().SoundPlayBG);
        QCOMPARE(describe(tasks()), kBuiltIn);
        // The built-in tasks have to be announced by the signal as well, and a load leaves them
        // unsorted: Take a Nap stays ahead of Cooking Rice.
        QCOMPARE(listBox, (QStringList{"Take a Nap", "Cooking Rice"}));
        QVERIFY(!QFile::exists(iniPath()));
    }

    void load_fixtures_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("playBG");
        QTest::addColumn<QString>("expected");
        // Shared by the PlayBG rows. It has no [Tasks] section, so those rows expect the built-in
        // tasks.
        const QByteArray sound = "[Sound]\nStart=bell.mp3\n";
        QTest::addRow("empty Tasks section") << QByteArray("[Sound]\n[Tasks]\n") << "start.wav" << false << kBuiltIn;
        // A key that is there with no value counts as an empty name; only a missing key falls back
        // to start.wav.
        QTest::addRow("Start present but empty") << QByteArray("[Sound]\nStart=\n") << "" << false << kBuiltIn;
        // Start loses the quotes that enclose its whole value, while 'Nap' keeps its own, which
        // enclose only the part before the bar.
        QTest::addRow("names in any case, quotes removed")
            << QByteArray("[sOUND]\nSTART = \"my bell.mp3\" \nplaybg=TRUE\n[TASKS]\ntask_0 = 'Nap'|5\n")
            << "my bell.mp3" << true << "'Nap'|5||0|0||0";
        // A word that is not understood leaves the default, false, and does not disturb the other
        // keys. The next rows show that 1 and -1 both mean true.
        QTest::addRow("PlayBG yes keeps false") << sound + "PlayBG=yes\n"
                                                << "bell.mp3" << false << kBuiltIn;
        QTest::addRow("PlayBG 1") << sound + "PlayBG=1\n"
                                  << "bell.mp3" << true << kBuiltIn;
        QTest::addRow("PlayBG -1") << sound + "PlayBG=-1\n"
                                   << "bell.mp3" << true << kBuiltIn;
        QTest::addRow("PlayBG 0") << sound + "PlayBG=0\n"
                                  << "bell.mp3" << false << kBuiltIn;
        QTest::addRow("two fields") << QByteArray("[Tasks]\nTask_0=Nap|600\n") << "start.wav" << false
                                    << "Nap|600||0|0||0";
        // The flags may be given as -1, true or 1; all of them come out as -1. Fields after the
        // seventh are dropped.
        QTest::addRow("all seven, more ignored")
            << QByteArray("[Tasks]\nTask_0=Tea|180|gong.mp3|-1|true|rain.ogg|1|extra|more\n") << "start.wav" << false
            << "Tea|180|gong.mp3|-1|-1|rain.ogg|-1";
        // A value that is a number as a whole keeps its sign, so -30 stays -30, but with a letter
        // behind it the sign is lost: -5m gives 5. $1F and 0x10 are hexadecimal, 16 + 15 = 31 and
        // 16. Text without a number and an empty field give 0, and a number too large for an int
        // stops at 2147483647.
        QTest::addRow("times") << QByteArray("[Tasks]\na=A|90s\nb=B|abc\nc=C|-30\nd=D|$1F\ne=E|0x10\nf=F|-5m\n"
                                             "g=G|99999999999\nh=H|+7\ni=I|\n")
                               << "start.wav" << false
                               << "A|90||0|0||0\nB|0||0|0||0\nC|-30||0|0||0\nD|31||0|0||0\nE|16||0|0||0\n"
                                  "F|5||0|0||0\nG|2147483647||0|0||0\nH|7||0|0||0\nI|0||0|0||0";
        // The number in a key name carries no order: Task_1 stays first because its line comes
        // first. Sorting is left to a save.
        QTest::addRow("any key name, file order")
            << QByteArray("[Tasks]\nTask_1=Second|2\nFoo=Third|3\nTask_0=First|1\n") << "start.wav" << false
            << "Second|2||0|0||0\nThird|3||0|0||0\nFirst|1||0|0||0";
        // The line is split at its first equals sign only, so the key is Task_0 and the value
        // a=b|5.
        QTest::addRow("caption with =") << QByteArray("[Tasks]\nTask_0=a=b|5\n") << "start.wav" << false
                                        << "a=b|5||0|0||0";
        // A key with an empty value still makes a task, with an empty caption and time 0, so three
        // lines give three tasks and the built-in ones stay out.
        QTest::addRow("empty value and lone bar") << QByteArray("[Tasks]\nTask_0=\nTask_1=|\nTask_2=x||\n")
                                                  << "start.wav" << false << "|0||0|0||0\n|0||0|0||0\nx|0||0|0||0";
        // If the mark stayed in front of [Sound], the header would not be recognised and Start
        // would fall back to start.wav.
        QTest::addRow("byte-order mark and CRLF")
            << QByteArray("\xEF\xBB\xBF[Sound]\r\nStart=b.wav\r\n[Tasks]\r\nTask_0=Nap|1\r\n") << "b.wav" << false
            << "Nap|1||0|0||0";
        QTest::addRow("keys outside a section are no keys")
            << QByteArray("Start=x.wav\nTask_0=Nap|1\n[Sound]\n") << "start.wav" << false << kBuiltIn;
        // The byte E9 opens a longer UTF-8 sequence that the bar does not continue. It becomes one
        // replacement character and the bar survives, so the time is still read as 60.
        QTest::addRow("invalid UTF-8") << QByteArray("[Tasks]\nTask_0=Caf\xE9|60\n") << "start.wav" << false
                                       << QStringLiteral("Caf\uFFFD|60||0|0||0");
        QTest::addRow("binary garbage") << QByteArray::fromHex("00ff5b013d0a7f5d5d3d7c7c7c00") << "start.wav" << false
                                        << kBuiltIn;
    }
    void load_fixtures()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, start);
        QFETCH(bool, playBG);
        QFETCH(QString, expected);
        writeIni(ini);
        loadSettings();
        QCOMPARE(settings->sounds().SoundStart, start);
        QCOMPARE(settings->sounds().SoundPlayBG, playBG);
        QCOMPARE(describe(tasks()), expected);
        // The sizes are compared first because the loop indexes listBox by the length of the task
        // list; a failing QCOMPARE returns before the loop.
        QCOMPARE(listBox.size(), tasks().size());
        for (qsizetype i = 0; i < tasks().size(); ++i)
            QCOMPARE(listBox[i], tasks()[i].Caption);
        QCOMPARE(readIni(), ini); // reading never writes
    }

    // The reader on a list of its own, edited between two reads: the saved list of Settings changes only
    // by a load or a save.
    void reload_shortLineKeepsOmittedFields_andListIsCutBack()
    {
        const DefaultSoundFiles defaults;
        SoundSettings sounds;
        TQuickTaskList tasks;
        writeIni("[Tasks]\nTask_0=Tea|180|gong.mp3|-1|-1|rain.ogg|-1\nTask_1=Nap|60\nTask_2=Run|30\n");
        settings::readSettings(iniPath(), defaults, sounds, &tasks);
        // A change in memory only. The second file line for this task stops after the time, so the
        // reader must leave this flag alone: the result shows 0 where the first file had -1.
        tasks[0].Loop = false;
        tasks.append(quickTask(QStringLiteral("New Task"), 300));
        writeIni("[Tasks]\nTask_0=Tea|200\nTask_1=Nap\n");
        settings::readSettings(iniPath(), defaults, sounds, &tasks);
        // Tasks are matched by position. Task 0 takes the time 200 and keeps its sounds and flags,
        // task 1 keeps 60 because its line has only a caption, and the list of four, with Run and
        // New Task at its end, is cut to the two lines read.
        QCOMPARE(describe(tasks), QStringLiteral("Tea|200|gong.mp3|0|-1|rain.ogg|-1\nNap|60||0|0||0"));
    }

    void firstSave_writesTheExampleFile_byteForByte()
    {
        loadSettings();
        saveSettings(tasks());
        // A save sorts by caption and numbers the keys anew from Task_0, so the built-in pair
        // changes places.
        QCOMPARE(readIni(),
                 QByteArray("[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=0\n"
                            "[Tasks]\nTask_0=Cooking Rice|1080||-1|-1||0\nTask_1=Take a Nap|3600||0|0||0\n"));
        QCOMPARE(tasks()[0].Caption, QStringLiteral("Cooking Rice")); // sorted in memory too
        QCOMPARE(listBox, (QStringList{"Cooking Rice", "Take a Nap"}));
    }

    void save_keepsWhatItDoesNotKnow_andReplacesTasks()
    {
        writeIni("; my timer\n[Window]\nLeft=10\n\n[tasks]\nFoo=Old|1\nTask_7=Older|2\n\n[SOUND]\nstart=mine.wav\n"
                 "Extra=1\n\n[Other]\nKey=Value\n");
        loadSettings();
        QCOMPARE(tasks().size(), 2);
        TQuickTaskList draft = tasks();
        draft.removeLast();
        // Has to come before the save, which hands settings->sounds() on; the file then shows the
        // flag as -1.
        settings->setPlayBackground(true);
        saveSettings(draft);
        // The whole [tasks] section goes, with Foo, Task_7 and the blank line that ended it, and a
        // new [Tasks] is added at the end of the file. In [SOUND] the spelling of the header and
        // of start is kept, and the missing keys go after Extra, ahead of the blank line.
        QCOMPARE(readIni(), QByteArray("; my timer\n[Window]\nLeft=10\n\n[SOUND]\nstart=start.wav\nExtra=1\n"
                                       "Alarm=alarm.wav\nBack=back.wav\nPlayBG=-1\n\n[Other]\nKey=Value\n"
                                       "[Tasks]\nTask_0=Old|1||0|0||0\n"));
    }

    void saveKept_writesOnlyThose_andTellsWhereEachWent()
    {
        writeIni("[Tasks]\nTask_0=cherry|1\nTask_1=Banana|2\nTask_2=apple|3\nTask_3=banana|4\n");
        loadSettings();
        // Created after the load, so that the load's own signal is not counted.
        QSignalSpy changed(settings.get(), &Settings::tasksChanged);
        settings->SaveINI(tasks(), {0, 1, 3}, settings->sounds(), settings->defaults());
        QCOMPARE(changed.size(), 1);
        // The signal carries, for each old position, the new one, or -1 for a task not kept. Kept
        // are cherry (0), Banana (1) and banana (3), which sort to Banana, banana, cherry: old 0
        // goes to 2, 1 to 0, 2 is dropped and 3 goes to 1. Banana and banana compare as equal and
        // keep their earlier order.
        QCOMPARE(changed[0][0].value<QList<int>>(), (QList<int>{2, 0, -1, 1}));
        QCOMPARE(describe(tasks()), QStringLiteral("Banana|2||0|0||0\nbanana|4||0|0||0\ncherry|1||0|0||0"));
        QVERIFY(
            readIni().endsWith("[Tasks]\nTask_0=Banana|2||0|0||0\nTask_1=banana|4||0|0||0\nTask_2=cherry|1||0|0||0\n"));
    }

    void twoTasksSections_bothRead_bothReplacedBySave()
    {
        writeIni("[Tasks]\nTask_0=A|1\nTask_1=B|2\n\n[Sound]\nStart=x.wav\n[tasks]\nTask_0=C|3\nTask_5=D|4\n"
                 "[Other]\nKey=Value\n");
        loadSettings();
        QCOMPARE(listBox, (QStringList{"A", "B", "C", "D"}));
        TQuickTaskList draft = tasks();
        // The higher position goes first, so that the lower one still means the same task: A B C D
        // becomes A B C, then A C.
        draft.removeAt(3);
        draft.removeAt(1);
        saveSettings(draft);
        QCOMPARE(readIni(), QByteArray("[Sound]\nStart=start.wav\nAlarm=alarm.wav\nBack=back.wav\nPlayBG=0\n"
                                       "[Other]\nKey=Value\n[Tasks]\nTask_0=A|1||0|0||0\nTask_1=C|3||0|0||0\n"));
        // Reading the file again shows that no line of either old section is left to bring B or D
        // back.
        loadSettings();
        QCOMPARE(listBox, (QStringList{"A", "C"}));
    }

    void saveThenLoad_givesTheSameTasks_evenForTextsTheFormatCannotCarry()
    {
        // Saved without a load before it. The values test the format's edges: a negative time, a
        // space at the end of a sound name, which survives because more fields follow it, an
        // equals sign inside a path, and a bar and a line break inside texts.
        saveSettings({{QStringLiteral("cherry"), -30, QStringLiteral("a b.mp3 "), QStringLiteral("/x/y=z.ogg"), true,
                       false, true},
                      {QStringLiteral("Banana"), 86400, QString(), QString(), false, true, false},
                      {QStringLiteral("apple"), 0, QString(), QString(), false, false, false},
                      {QStringLiteral("pipe|and\nbreak"), 5, QStringLiteral("x|y"), QString(), false, false, false}});
        QCOMPARE(tasks()[0].Caption, QStringLiteral("apple"));
        QCOMPARE(tasks()[1].Caption, QStringLiteral("Banana"));
        QCOMPARE(tasks()[2].Caption, QStringLiteral("cherry"));
        QVERIFY(!readIni().contains("break\n"));
        // A copy of what the save left in memory, already sorted, to hold against what a separate
        // Settings object reads from the file.
        const TQuickTaskList saved = tasks();
        // The next start of the program reads them.
        Settings next(paths());
        next.LoadINI();
        const TQuickTaskList& loaded = next.tasks();
        QCOMPARE(loaded.size(), saved.size());
        // Only the first three tasks can match field for field; the fourth was altered on its way
        // to the file and is checked by itself below.
        for (qsizetype i = 0; i < 3; ++i)
            QCOMPARE(loaded[i], saved[i]);
        // The one that the format cannot carry comes back whole, with stand-ins, not shifted fields.
        QCOMPARE(loaded[3].Caption, QStringLiteral("pipe\u00A6and break"));
        // With the bar left in the caption, the line would split after "pipe" and "and break"
        // would be read as the time.
        QCOMPARE(loaded[3].Time, 5);
        QCOMPARE(loaded[3].Sound, QStringLiteral("x\u00A6y"));
    }

    // Where an installed copy keeps the user's files: the platform's folder for them.
    void userConfigFolder_isThePlatformsOwn_data()
    {
        // A null byte array stands for a variable that is not set at all.
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("folder");
#ifdef Q_OS_WIN
        // The expected folder ends in a separator and has native ones throughout, however the
        // variable is written: a trailing separator must not be doubled, and forward slashes are
        // turned.
        const QString roaming = QStringLiteral("C:\\Users\\Ann\\AppData\\Roaming\\brevimo\\");
        QTest::addRow("APPDATA") << QByteArray("C:\\Users\\Ann\\AppData\\Roaming") << roaming;
        QTest::addRow("with a trailing separator") << QByteArray("C:\\Users\\Ann\\AppData\\Roaming\\") << roaming;
        QTest::addRow("forward slashes") << QByteArray("C:/Users/Ann/AppData/Roaming") << roaming;
        QTest::addRow("unset") << QByteArray()
                               << QDir::toNativeSeparators(QDir::homePath() +
                                                           QStringLiteral("/AppData/Roaming/brevimo/"));
#else
        // The variable is taken only when it holds an absolute path; a relative or missing one
        // leads to .config in the home folder.
        QTest::addRow("XDG_CONFIG_HOME") << QByteArray("/home/ann/.cfg") << QStringLiteral("/home/ann/.cfg/brevimo/");
        QTest::addRow("relative, so not used")
            << QByteArray("cfg") << QDir::homePath() + QStringLiteral("/.config/brevimo/");
        QTest::addRow("unset") << QByteArray() << QDir::homePath() + QStringLiteral("/.config/brevimo/");
#endif
    }
    void userConfigFolder_isThePlatformsOwn()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QString, folder);
#ifdef Q_OS_WIN
        const char* name = "APPDATA";
#else
        const char* name = "XDG_CONFIG_HOME";
#endif
        const QByteArray before = qgetenv(name);
        // Tested with isNull, not isEmpty, since a variable that is set to nothing is a different
        // case from one that is unset.
        if (variable.isNull())
            qunsetenv(name);
        else
            qputenv(name, variable);
        const QString got = settings::userConfigFolder();
        // The value read above is written back before the comparison, because a failing QCOMPARE
        // returns at once and would leave the fixture's value to later tests.
        qputenv(name, before);
        QCOMPARE(got, folder);
    }

    // A read-only program folder binds no one under Wine, where the tests run as root, and Windows'
    // read-only attribute does not keep new files out of a folder: these three are POSIX's.
#ifndef Q_OS_WIN
    void location_besideProgram_elseUserConfig()
    {
        const QString config = dir.path() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        // No file exists yet at this point, so the choice rests on the program folder being
        // writable.
        QCOMPARE(settings::settingsFileName(paths()), iniPath()); // a portable copy
        // Made while dir can still be written to, since config lies inside it and could not be
        // added once the guard is in place.
        QVERIFY(QDir().mkpath(config));
        QFile::setPermissions(config, QFileDevice::Permissions(0x7777));
        {
            // The block bounds the guard's life, so the checks and the removal after it run with
            // the guard gone.
            const ReadOnly appFolder(dir.path());
            QCOMPARE(settings::settingsFileName(paths()), config + QStringLiteral("/brevimo/brevimo.ini"));
            loadSettings();
            saveSettings(tasks()); // creates the folder
        }
        QVERIFY(QFile::exists(config + QStringLiteral("/brevimo/brevimo.ini")));
        // Shows that the save followed the location chosen above and left nothing beside the
        // program.
        QVERIFY(!QFile::exists(iniPath()));
        QDir(config).removeRecursively();
    }

    void existingFileBesideReadOnlyProgram_isReadAndWritten()
    {
        const QString config = dir.path() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QVERIFY(QDir().mkpath(config + QStringLiteral("/brevimo")));
        // A decoy: if the existing file beside the program were passed over, the load would show
        // Theirs and the save would change this file.
        QVERIFY(writeFile(config + QStringLiteral("/brevimo/brevimo.ini"), "[Tasks]\nTask_0=Theirs|1\n"));
        writeIni("[Sound]\nStart=mine.wav\n[Tasks]\nTask_0=Mine|60\n");
        // The file itself must be writable while its folder is not. The folder takes no new files,
        // so a save cannot go through a temporary file there and has to write into the existing
        // one.
        QFile::setPermissions(iniPath(), QFile::permissions(iniPath()) | QFileDevice::WriteOther);
        {
            const ReadOnly appFolder(dir.path());
            loadSettings();
            QCOMPARE(settings->sounds().SoundStart, QStringLiteral("mine.wav"));
            QCOMPARE(describe(tasks()), QStringLiteral("Mine|60||0|0||0"));
            // A save goes where the load read, or the next load would not see it.
            TQuickTaskList draft = tasks();
            // Added sorts ahead of Mine, so the file must be rewritten with new numbers, not just
            // lengthened by a line.
            draft.append(quickTask(QStringLiteral("Added"), 5));
            saveSettings(draft);
        }
        QVERIFY(readIni().contains("Task_0=Added|5||0|0||0\nTask_1=Mine|60||0|0||0"));
        QCOMPARE(readFile(config + QStringLiteral("/brevimo/brevimo.ini")), QByteArray("[Tasks]\nTask_0=Theirs|1\n"));
        QDir(config).removeRecursively();
    }

    void failedSave_leavesOldFileWhole_andReports()
    {
        // An installed copy whose settings folder has become read-only.
        const QString config = dir.path() + QStringLiteral("/config");
        const QString file = config + QStringLiteral("/brevimo/brevimo.ini");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        QVERIFY(QDir().mkpath(config + QStringLiteral("/brevimo")));
        // Out of alphabetical order on purpose: a save that sorted the list in memory before it
        // failed would put Ant first.
        const QByteArray old = "[Tasks]\nTask_0=Zebra|1\nTask_1=Ant|2\n";
        {
            // The inner scope closes the file, and so flushes it, before Settings reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        QString message;
        QSignalSpy changed(settings.get(), &Settings::tasksChanged);
        {
            // Two guards: the first keeps the program folder from being chosen, the second makes
            // the save in the chosen folder fail.
            const ReadOnly appFolder(dir.path());
            const ReadOnly settingsFolder(config + QStringLiteral("/brevimo"));
            loadSettings();
            QCOMPARE(tasks().size(), 2);
            // Drops the signal that the load sent, so the count checked later belongs to the
            // failed save alone.
            changed.clear();
            try {
                saveSettings(tasks());
            } catch (const AppError& error) {
                message = QString::fromUtf8(error.what());
            }
        }
        // If nothing was thrown, message is still empty and this comparison fails, so the
        // exception itself is checked here too.
        QCOMPARE(message, QStringLiteral("Unable to write to ") + file);
        QCOMPARE(changed.size(), 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(tasks()[0].Caption, QStringLiteral("Zebra")); // not sorted: the window still shows this order
        // A failed save must not leave a second file, such as a partly written one, next to the
        // old.
        QCOMPARE(QDir(config + QStringLiteral("/brevimo")).entryList(QDir::Files), QStringList{"brevimo.ini"});
        QDir(config).removeRecursively();
    }

#endif // Q_OS_WIN

    // POSIX's: Windows keeps no mode bits for a file (Qt reports its read-only attribute only), and a
    // new file takes its access lists from its folder.
#ifndef Q_OS_WIN
    void save_keepsPermissions()
    {
        // The file is narrowed to its owner before the save; a save that put a newly created file
        // in its place without copying the mode could open it to group and others.
        writeIni("[Sound]\n");
        QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        loadSettings();
        saveSettings(tasks());
        // QFile::permissions also reports what the current user may do, in bits of its own; the
        // mask takes these out, leaving owner, group and others.
        const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QCOMPARE(QFile::permissions(iniPath()) & mask, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

#endif // Q_OS_WIN

    void comparer_ordersByCaptionIgnoringCase()
    {
        const TComparerTask compare;
        auto task = [](const char* c) { return quickTask(QString::fromUtf8(c)); };
        // A pair that tells the two orders apart: by character code the capital B comes before a
        // small a, so a comparison that minded case would give the opposite sign.
        QVERIFY(compare.Compare(task("apple"), task("Banana")) < 0);
        QVERIFY(compare.Compare(task("Banana"), task("cherry")) < 0);
        QVERIFY(compare.Compare(task("cherry"), task("apple")) > 0);
        QCOMPARE(compare.Compare(task("Nap"), task("nap")), 0);
    }

    void iniWrites_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // Section s finds [S] and key k finds K. The file's spelling of the key stays, and the
        // spaces round the equals sign go with the rewritten line.
        QTest::addRow("replace in place") << QByteArray("[S]\na=1\nK = old\nb=2\n") << "s"
                                          << "new" << QByteArray("[S]\na=1\nK=new\nb=2\n");
        // The new key joins the last line with content, so the blank line still separates the
        // section from the next one.
        QTest::addRow("append to section, before blank lines") << QByteArray("[S]\na=1\n\n[T]\n") << "S"
                                                               << "new" << QByteArray("[S]\na=1\nk=new\n\n[T]\n");
        // The line x, which is neither a header nor a key, is carried through as it is.
        QTest::addRow("append section") << QByteArray("x\n[T]\n") << "S"
                                        << "new" << QByteArray("x\n[T]\n[S]\nk=new\n");
        QTest::addRow("empty file") << QByteArray() << "S"
                                    << "new" << QByteArray("[S]\nk=new\n");
        // The line before gets the break it needs, and the file still ends without one.
        QTest::addRow("no final newline") << QByteArray("[S]\na=1") << "S"
                                          << "new" << QByteArray("[S]\na=1\nk=new");
        // Each break character becomes one space, so the single \n gives one and the pair \r\n
        // gives two. Otherwise b and c would start lines of their own in the file.
        QTest::addRow("line breaks never reach the file") << QByteArray("[S]\n") << "S"
                                                          << "a\nb\r\nc" << QByteArray("[S]\nk=a b  c\n");
    }
    void iniWrites()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // Works on bytes in memory alone, so these rows need neither the folder nor Settings.
        IniFile ini;
        ini.parse(before);
        ini.writeString(section, QStringLiteral("k"), value);
        QCOMPARE(ini.toBytes(), after);
    }
};

// Provides main with a QCoreApplication, so no display is needed. The .moc include has to follow
// the class, as Q_OBJECT stands in a .cpp file and its generated code needs the full definition.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "TestSettingsFile.moc"
