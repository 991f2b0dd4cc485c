/*
 * Saves timers to a JSON state file, reads them back, and checks the result, the error texts and
 * what is left on disk. The helpers build one valid state twice, as records and as raw JSON, so
 * that a test can go through saveState or write the bytes itself and then load them. Broken inputs
 * are made from the valid JSON by changing one field or the version, which ties each refusal to
 * its cause. The tests share one temporary folder that stands for the program's folder; it is set
 * up once and emptied before each test and data row, so no test may count on another's files.
 */
#include "common/AppPaths.h"
#include "countdown/CountdownRecord.h"
#include "fakes/Files.h"
#include "fakes/Paths.h"
#include "fakes/ReadOnly.h"
#include "state/StateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// The data-driven tests keep these types in QVariant columns, for which Qt's meta-type system has
// to know them. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(state::SavedTimers)
Q_DECLARE_METATYPE(state::ReadState::Status)

namespace {

using Kind = CountdownRecord::Kind;
using State = CountdownRecord::State;
using Status = state::ReadState::Status;
using state::SavedTimer;
using state::SavedTimers;

// Turns ISO text into milliseconds since the epoch. The text must end in Z: without it Qt would
// read local time, and the expected values would shift with the machine's time zone. The assertion
// catches that only in builds that keep Q_ASSERT.
qint64 utc(const char* iso)
{
    const QDateTime moment = QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs);
    Q_ASSERT(moment.isValid() && moment.timeSpec() == Qt::UTC);
    return moment.toMSecsSinceEpoch();
}

// Every record gets the same due moment, even a paused or idle one, and it equals "due" in
// soundCountdown(). soundFile_loads compares the two, so they have to change together. Fields not
// set here keep CountdownRecord's defaults.
CountdownRecord record(Kind kind, State state, int length, const QString& title = QString())
{
    CountdownRecord r;
    r.kind = kind;
    r.state = state;
    r.length = length;
    r.title = title;
    r.dueUtcMs = utc("2025-06-01T14:35:00.000Z");
    return r;
}

// The first window, numbered and where the desktop puts it, with countdown.
SavedTimer firstWindow(const CountdownRecord& countdown)
{
    // Number, name and place stay at SavedTimer's defaults, for which the file has no keys; a test
    // that needs them in the file sets them itself.
    SavedTimer timer;
    timer.countdown = countdown;
    return timer;
}

// What the file's timers are, for a failure message.
QByteArray shown(const SavedTimers& timers)
{
    return state::formatState(timers);
}

// A countdown of the format as a user would find it in the file, every field present and sound.
QJsonObject soundCountdown()
{
    // "timer", "window" and "place" are absent because a countdown is valid without them. Nearly
    // every row of broken input starts from this object, so a value here that the loader refused
    // would make those rows fail for the wrong reason. A preset of -1 is accepted with this kind,
    // but not with the kind "preset".
    return QJsonObject{
        {"kind", "command"},
        {"state", "counting"},
        {"length", 300},
        {"title", "Tea"},
        {"preset", -1},
        {"repeat", false},
        {"shutdown", false},
        {"wallClock", false},
        {"due", "2025-06-01T14:35:00.000Z"},
        {"heldMs", 0},
        {"alarm", false},
        {"alarmCaption", ""},
        {"alarmDue", "1970-01-01T00:00:00.000Z"},
    };
}

// The list goes in unchecked, so a test can also pass things that are not countdowns, such as the
// number 5. The version is the literal 1 and not kStateVersion: these bytes stand for files that
// already exist.
QJsonObject stateWith(const QJsonArray& countdowns)
{
    return QJsonObject{{"format", "brevimo-state"}, {"version", 1}, {"countdowns", countdowns}};
}

QByteArray bytesOf(const QJsonObject& root)
{
    return QJsonDocument(root).toJson();
}

// The sound file with one field of its one countdown set to value (removed when value is undefined).
QByteArray countdownWith(const char* key, const QJsonValue& value)
{
    // Undefined and null differ here: undefined takes the key out, while QJsonValue::Null leaves
    // the key in with a null value, as the "alarm due as null" row needs.
    QJsonObject countdown = soundCountdown();
    if (value.isUndefined())
        countdown.remove(QLatin1String(key));
    else
        countdown.insert(QLatin1String(key), value);
    return bytesOf(stateWith({countdown}));
}

// The sound file with one top-level field set to value (removed when value is undefined).
QByteArray rootWith(const char* key, const QJsonValue& value)
{
    // The one countdown stays valid, so whatever the loader says is about the top-level field.
    // With "version" set to 2, for instance, the result differs from a loadable file in that
    // number alone.
    QJsonObject root = stateWith({soundCountdown()});
    if (value.isUndefined())
        root.remove(QLatin1String(key));
    else
        root.insert(QLatin1String(key), value);
    return bytesOf(root);
}

// Hidden entries and folders are listed too, so a leftover temporary file shows up even if its
// name starts with a dot. Names come without their path and in QDir's default name order, so two
// listings can be compared directly.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// The state file: what a restart takes up, in real files in a temporary folder.
class TestStateFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled once in initTestCase and then passed to the state functions, which work out the
    // file's place from it. statePath() and configState() spell out the expected places
    // independently.
    AppPaths paths;

    // As the program names it: in the platform's separators.
    QString statePath() const { return nativePath(dir.path() + QStringLiteral("/brevimo.state")); }
    // Lies inside the temporary folder, so that init() clears it along with the rest.
    QString config() const { return dir.path() + QStringLiteral("/config"); }
    QString configState() const { return config() + QStringLiteral("/brevimo/brevimo.state"); }

private slots:
    void initTestCase()
    {
        // Others must be able to pass through to the fixtures (see ReadOnly).
        QFile::setPermissions(dir.path(),
                              QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
        // The temporary folder plays the part of the folder the program lies in, where a portable
        // copy keeps its state.
        paths = AppPaths::inFolder(dir.path());
    }
    // Qt Test calls this before each test function and again before each data row, so rows of one
    // test cannot see each other's files either.
    void init()
    {
        // Where the platform follows XDG, this moves the user's configuration folder into the
        // temporary one, so the tests neither read nor write the real one of whoever runs them.
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        // Whatever a failed test left, so that the next one starts from an empty folder.
        for (const QString& name : filesIn(dir.path())) {
            // Passing tests leave entries as well, and not only files: the row "a folder in the
            // file's place" leaves a folder named brevimo.state with a file in it, which
            // QFile::remove could not delete.
            const QString path = dir.filePath(name);
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        }
    }

    // A first start is no error: the status is Missing, apart from Unreadable, and there is no
    // problem text to show. The empty listing at the end proves that loading does not create the
    // file.
    void missingFile_givesNoCountdowns_andWritesNothing()
    {
        const state::ReadState loaded = state::loadState(paths);
        QCOMPARE(loaded.status, Status::Missing);
        QVERIFY(loaded.timers.isEmpty());
        QVERIFY(loaded.problem.isEmpty());
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    // Each row is a whole list of timers that has to come back equal, field by field. The row
    // "none" matters by itself: an empty list is still written, and loads as Read, not as Missing.
    void saveThenLoad_givesTheSameCountdowns_data()
    {
        QTest::addColumn<SavedTimers>("timers");

        QTest::addRow("none") << SavedTimers{};
        QTest::addRow("track") << SavedTimers{firstWindow(record(Kind::Track, State::Counting, 1500))};
        CountdownRecord preset = record(Kind::Preset, State::Counting, 5400);
        preset.preset = 9;
        QTest::addRow("preset") << SavedTimers{firstWindow(preset)};
        // Held time is in milliseconds while length is in seconds: 754321 is 12 minutes 34.321
        // seconds left of 18 minutes. The odd 321 would be lost if the file rounded to seconds. A
        // due moment of 0 has to survive too, as the epoch.
        CountdownRecord paused = record(Kind::Task, State::Paused, 1080, QStringLiteral("Cooking Rice"));
        paused.dueUtcMs = 0;
        paused.heldMs = 754321;
        QTest::addRow("task, paused") << SavedTimers{firstWindow(paused)};
        CountdownRecord ended = record(Kind::Command, State::Ended, 15, QStringLiteral("Tea"));
        ended.alarm = true;
        ended.alarmCaption = QStringLiteral("Tea");
        // The 123 milliseconds check that moments are written with their fraction.
        ended.alarmDueUtcMs = utc("2025-06-01T14:35:00.123Z");
        QTest::addRow("ended, alarm showing") << SavedTimers{firstWindow(ended)};
        // Sets wallClock, repeat and shutdown together, so that a mix-up with the fields still
        // false, such as alarm, would show. The due moment is half an hour after clocks in the
        // European Union went forward that day; being kept in UTC, it must come back unchanged in
        // any time zone.
        CountdownRecord until = record(Kind::Command, State::Counting, 7200, QStringLiteral("Bed"));
        until.wallClock = true;
        until.repeat = true;
        until.shutdown = true;
        until.dueUtcMs = utc("2025-03-30T01:30:00.000Z");
        QTest::addRow("wall clock, both options") << SavedTimers{firstWindow(until)};
        // Holds what JSON must escape (quotes, backslash, tab, newline, a control character),
        // JSON's own punctuation, and letters beyond ASCII, one of them needing a surrogate pair
        // in QString. It serves as title, alarm caption and window name, so each of these texts is
        // tested with it.
        const QString odd = QStringLiteral("\"quoted\" \\ / {}[],: \u00FC\u00DF \u8336 \U0001F375 tab\there\nline\x01");
        CountdownRecord titled = record(Kind::Command, State::Counting, 60, odd);
        titled.alarmCaption = odd;
        QTest::addRow("odd characters") << SavedTimers{firstWindow(titled)};
        // The upper limits that still load. The longest hold is 2147483647 s * 1000 =
        // 2147483647000 ms, multiplied as qint64 because int would overflow. The due moment is the
        // last millisecond of the last year with four digits.
        CountdownRecord longest = record(Kind::Task, State::Paused, std::numeric_limits<int>::max());
        longest.heldMs = qint64(std::numeric_limits<int>::max()) * 1000;
        longest.dueUtcMs = utc("9999-12-31T23:59:59.999Z");
        QTest::addRow("the largest values") << SavedTimers{firstWindow(longest)};
        QTest::addRow("two") << SavedTimers{firstWindow(paused), firstWindow(titled)};
        // A window left of the origin has a negative x, which must not be taken for a missing
        // place.
        SavedTimer second = firstWindow(titled);
        second.number = 2;
        second.name = odd;
        second.placed = true;
        second.x = -40;
        second.y = 1200;
        // An idle window has no countdown but is still saved, with a length of 0; only lengths
        // below 0 are refused. Its number 7 after 2 shows that the numbers may have gaps.
        SavedTimer idle = firstWindow(record(Kind::Command, State::Idle, 0));
        idle.number = 7;
        QTest::addRow("three windows, one idle") << SavedTimers{firstWindow(paused), second, idle};
    }
    void saveThenLoad_givesTheSameCountdowns()
    {
        // The older state holds two timers, more than most rows save, so anything left of it would
        // make the loaded list differ.
        QFETCH(SavedTimers, timers);
        // Over an older state, which the save replaces whole.
        QVERIFY(state::saveState(paths, {firstWindow(record(Kind::Track, State::Counting, 60)),
                                         firstWindow(record(Kind::Track, State::Paused, 1))}));
        // The text is there beforehand to prove that a successful save clears it; a caller may
        // then reuse one string for several saves.
        QString error = QStringLiteral("stale");
        QVERIFY(state::saveState(paths, timers, &error));
        QVERIFY(error.isEmpty());
        const state::ReadState loaded = state::loadState(paths);
        QVERIFY2(loaded.status == Status::Read, qPrintable(loaded.problem));
        QVERIFY(loaded.problem.isEmpty());
        QCOMPARE(loaded.version, state::kStateVersion);
        QVERIFY2(loaded.timers == timers, shown(loaded.timers).constData());
        QCOMPARE(filesIn(dir.path()), QStringList{"brevimo.state"}); // no temporary file left
    }

    // The format is read by people and by later versions: it is pinned here both ways.
    void format_isVersionedJson_withReadableFields()
    {
        // The due moment set by record() stays although the countdown is paused: the expected
        // object below shows that it is written whatever the state.
        CountdownRecord paused = record(Kind::Task, State::Paused, 1080, QStringLiteral("Cooking Rice"));
        paused.heldMs = 754321;
        paused.repeat = true;
        SavedTimer second = firstWindow(record(Kind::Command, State::Idle, 0));
        second.number = 2;
        second.name = QStringLiteral("Tea");
        second.placed = true;
        second.x = -40;
        second.y = 1200;
        QVERIFY(state::saveState(paths, {firstWindow(paused), second}));
        // Parsed with Qt's JSON classes and not with loadState, because a wrong key name used
        // alike by writer and reader would pass a round trip.
        const QJsonObject root = QJsonDocument::fromJson(readFile(statePath())).object();
        QCOMPARE(root.value("format").toString(), QStringLiteral("brevimo-state"));
        QCOMPARE(root.value("version").toInteger(), 1);
        const QJsonArray countdowns = root.value("countdowns").toArray();
        QCOMPARE(countdowns.size(), 2);
        // The whole object is compared, so an added key fails as surely as a missing one. The 1970
        // moment is an alarm due value of 0, which no line of this test sets.
        const QJsonObject expected{
            {"kind", "task"},
            {"state", "paused"},
            {"length", 1080},
            {"title", "Cooking Rice"},
            {"preset", -1},
            {"repeat", true},
            {"shutdown", false},
            {"wallClock", false},
            {"due", "2025-06-01T14:35:00.000Z"},
            {"heldMs", 754321},
            {"alarm", false},
            {"alarmCaption", ""},
            {"alarmDue", "1970-01-01T00:00:00.000Z"},
        };
        QCOMPARE(countdowns.at(0).toObject(), expected); // the first window's fields are left out
        const QJsonObject window = countdowns.at(1).toObject();
        QCOMPARE(window.value("state").toString(), QStringLiteral("idle"));
        QCOMPARE(window.value("timer").toInteger(), 2);
        QCOMPARE(window.value("window").toString(), QStringLiteral("Tea"));
        QCOMPARE(window.value("place").toArray(), (QJsonArray{-40, 1200}));
        QVERIFY(readFile(statePath()).contains("\n    ")); // indented, one field a line

        // Written by hand, in another order, with a key of a later minor change and a moment in seconds.
        QVERIFY(writeFile(statePath(), R"({"countdowns": [{"alarmDue": "2025-06-01T14:35:07Z", "alarm": true,
            "alarmCaption": "Nap", "heldMs": 0, "due": "2025-06-01T14:35:07Z", "wallClock": false,
            "shutdown": true, "repeat": false, "preset": 3, "title": "", "length": 300, "state": "ended",
            "kind": "preset", "colour": "red"}], "version": 1, "format": "brevimo-state"})"));
        const state::ReadState loaded = state::loadState(paths);
        QVERIFY2(loaded.status == Status::Read, qPrintable(loaded.problem));
        // What the handwritten text must give: the order of keys does not matter, the unknown
        // "colour" is passed over, and a moment without a fraction counts as .000. Changing any of
        // this would refuse files that load today.
        CountdownRecord ended = record(Kind::Preset, State::Ended, 300);
        ended.preset = 3;
        ended.shutdown = true;
        ended.dueUtcMs = ended.alarmDueUtcMs = utc("2025-06-01T14:35:07.000Z");
        ended.alarm = true;
        ended.alarmCaption = QStringLiteral("Nap");
        QVERIFY2(loaded.timers == SavedTimers{firstWindow(ended)}, shown(loaded.timers).constData());
    }

    // The recent timers' texts beside the countdowns, most recent first; a file without them, or
    // with a list that is not one of texts, still gives its countdowns.
    void recentTimers_areKeptBesideTheCountdowns()
    {
        const SavedTimers timers{firstWindow(record(Kind::Command, State::Counting, 300, QStringLiteral("Tea")))};
        const QStringList recent{QStringLiteral("tea 5m"), QStringLiteral("tomorrow 9:00"), QStringLiteral("90s")};
        QVERIFY(state::saveState(paths, timers, recent));
        // The list is read from the raw file first, which pins the key "recent" and its order. The
        // version stays 1, since a file may lack this key and still be valid.
        const QJsonObject root = QJsonDocument::fromJson(readFile(statePath())).object();
        QCOMPARE(root.value("recent").toArray(), QJsonArray::fromStringList(recent));
        QCOMPARE(root.value("version").toInteger(), 1);
        const state::ReadState loaded = state::loadState(paths);
        QVERIFY2(loaded.status == Status::Read, qPrintable(loaded.problem));
        QCOMPARE(loaded.recent, recent);
        QVERIFY2(loaded.timers == timers, shown(loaded.timers).constData());

        // None: the file is as it was before there were any.
        QVERIFY(state::saveState(paths, timers, QStringList()));
        QVERIFY(!QJsonDocument::fromJson(readFile(statePath())).object().contains("recent"));
    }
    // The list of recent timers is treated more leniently than a countdown, where one wrong field
    // refuses the file. Of "tea 5m", 3, {} and "90s" the two texts are kept in their order and the
    // rest is dropped.
    void recentTimers_thatAreNotTexts_arePassedBy_data()
    {
        QTest::addColumn<QJsonValue>("recent");
        QTest::addColumn<QStringList>("read");
        QTest::addRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringList();
        QTest::addRow("not a list") << QJsonValue(5) << QStringList();
        QTest::addRow("some not texts") << QJsonValue(QJsonArray{"tea 5m", 3, QJsonObject{}, "90s"})
                                        << QStringList{"tea 5m", "90s"};
    }
    void recentTimers_thatAreNotTexts_arePassedBy()
    {
        QFETCH(QJsonValue, recent);
        QFETCH(QStringList, read);
        // parseState takes the bytes directly, so no file is needed here.
        const state::ReadState parsed = state::parseState(rootWith("recent", recent));
        QVERIFY2(parsed.status == Status::Read, qPrintable(parsed.problem));
        QCOMPARE(parsed.timers.size(), 1);
        QCOMPARE(parsed.recent, read);
    }

    // A read-only program folder binds no one under Wine, where the tests run as root, and Windows'
    // read-only attribute does not keep new files out of a folder: this one is POSIX's, as is the
    // read-only folder of the failed save below.
#ifndef Q_OS_WIN
    void location_besideProgram_elseUserConfig_neverTheSettingsFile()
    {
        // Both places are checked in turn: first beside the program while that folder can be
        // written to, then under the user's configuration once it cannot. The settings file must
        // neither be created nor changed by a save.
        const QString ini = dir.path() + QStringLiteral("/brevimo.ini");
        const SavedTimers timers{firstWindow(record(Kind::Track, State::Counting, 600))};
        QCOMPARE(state::stateFileName(paths), statePath()); // a portable copy
        QCOMPARE(state::badStateFileName(paths), statePath() + QStringLiteral(".bad"));
        QVERIFY(state::saveState(paths, timers));
        QVERIFY(QFile::exists(statePath()));
        QVERIFY(!QFile::exists(ini));
        // Removed so that its absence at the end proves that the second save did not go beside the
        // program.
        QVERIFY(QFile::remove(statePath()));

        QVERIFY(QDir().mkpath(config()));
        // Grants reading, writing and entering to everyone, so that the save can create its own
        // folder in here. This has to happen before the program folder becomes read-only, since
        // config() lies inside it.
        QFile::setPermissions(config(), QFileDevice::Permissions(0x7777));
        // A shared settings file beside an installed program does not draw the state there.
        QVERIFY(writeFile(ini, "[Tasks]\nTask_0=Shared|1\n"));
        // The settings file can be written to by others while its folder is about to be closed to
        // them. If the choice of place went by the file and not by the folder, the state would
        // land beside it and the next checks would fail.
        QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOther);
        {
            // Held in a block of its own so that the folder can be written to again when the
            // settings file is removed at the end.
            const ReadOnly appFolder(dir.path());
            QCOMPARE(state::stateFileName(paths), configState());
            QCOMPARE(state::badStateFileName(paths), configState() + QStringLiteral(".bad"));
            QString error;
            QVERIFY2(state::saveState(paths, timers, &error), qPrintable(error)); // creates the folder
            const state::ReadState loaded = state::loadState(paths);
            QCOMPARE(loaded.status, Status::Read);
            QVERIFY(loaded.timers == timers);
        }
        QVERIFY(QFile::exists(configState()));
        QVERIFY(!QFile::exists(statePath()));
        QCOMPARE(readFile(ini), QByteArray("[Tasks]\nTask_0=Shared|1\n"));
        QCOMPARE(filesIn(config() + QStringLiteral("/brevimo")), QStringList{"brevimo.state"});
        QVERIFY(QFile::remove(ini));
    }

#endif // Q_OS_WIN

    // Newer: written by a later Brevimo, whatever else it holds; nothing of it is judged by this one's
    // format. Unreadable: everything else that is not a sound file of this version.
    void fileItCannotTakeUp_isRefused_andLeftAsItIs_data()
    {
        // The reason is only the beginning of what follows the path in the message. Rows that end
        // in "not JSON (" leave the parser's own wording open.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("reason");

        // Cut short or extended below. Adding a second "}" shows that a complete object followed
        // by anything more than blanks is refused.
        const QByteArray sound = bytesOf(stateWith({soundCountdown()}));
        const QJsonValue none(QJsonValue::Undefined);
        const auto bad = Status::Unreadable;
        QTest::addRow("empty") << QByteArray() << bad << "the file is empty";
        QTest::addRow("blank") << QByteArray(" \n\t\n") << bad << "the file is empty";
        QTest::addRow("garbage") << QByteArray::fromHex("00ff5b013d0a7f5d5d3d7c7c7c00") << bad << "not JSON (";
        QTest::addRow("truncated") << sound.left(sound.size() / 2) << bad << "not JSON (";
        QTest::addRow("garbage after") << sound + "}" << bad << "not JSON (";
        QTest::addRow("an INI file") << QByteArray("[Sound]\nStart=bell.wav\n") << bad << "not JSON (";
        QTest::addRow("a list") << QByteArray("[{\"format\": \"brevimo-state\"}]") << bad << "not a Brevimo state file";
        QTest::addRow("another program's") << rootWith("format", "other-timer") << bad << "not a Brevimo state file";
        // The format name is judged before the version: a foreign file with version 2 is
        // Unreadable, not Newer.
        QJsonObject otherNewer = stateWith({soundCountdown()});
        otherNewer.insert("format", "other-timer");
        otherNewer.insert("version", 2);
        QTest::addRow("another program's, version 2") << bytesOf(otherNewer) << bad << "not a Brevimo state file";
        QTest::addRow("no format name") << rootWith("format", none) << bad << "not a Brevimo state file";
        QTest::addRow("future version")
            << rootWith("version", 2) << Status::Newer
            << "format version 2, where this Brevimo reads up to version 1; it is left as it is";
        QTest::addRow("far future version") << rootWith("version", 1000) << Status::Newer << "format version 1000,";
        QTest::addRow("future version, countdowns an object")
            << bytesOf(QJsonObject{{"format", "brevimo-state"}, {"version", 2}, {"countdowns", soundCountdown()}})
            << Status::Newer << "format version 2,";
        // This countdown has an unknown kind and no length, either of which would refuse a version
        // 1 file. The expected Newer shows that the version is judged before any countdown is
        // looked at.
        QJsonObject laterCountdown = soundCountdown();
        laterCountdown.insert("kind", "alarmclock");
        laterCountdown.remove("length");
        QJsonObject laterRoot = stateWith({laterCountdown});
        laterRoot.insert("version", 2);
        QTest::addRow("future version, a countdown this one refuses")
            << bytesOf(laterRoot) << Status::Newer << "format version 2,";
        // Versions are whole numbers from 1 up. 0 and -1 are whole but too low and get a text of
        // their own, while 1.5, 2.5 and "1" count as no version at all; 2.5 is thus not Newer
        // although it is above 1.
        QTest::addRow("version 0") << rootWith("version", 0) << bad << "format version 0, which no Brevimo writes";
        QTest::addRow("version -1") << rootWith("version", -1) << bad << "format version -1, which no Brevimo writes";
        QTest::addRow("version as text") << rootWith("version", "1") << bad << "no format version";
        QTest::addRow("version 1.5") << rootWith("version", 1.5) << bad << "no format version";
        QTest::addRow("version 2.5") << rootWith("version", 2.5) << bad << "no format version";
        QTest::addRow("no version") << rootWith("version", none) << bad << "no format version";
        QTest::addRow("no countdowns") << rootWith("countdowns", none) << bad
                                       << "\"countdowns\" is missing or not a list";
        QTest::addRow("countdowns an object")
            << rootWith("countdowns", soundCountdown()) << bad << "\"countdowns\" is missing or not a list";
        // Messages count the countdowns from 1, so the first in the list is "countdown 1".
        QTest::addRow("countdown a number") << bytesOf(stateWith({5})) << bad << "countdown 1: not an object";
        QTest::addRow("unknown kind") << countdownWith("kind", "alarmclock") << bad
                                      << "countdown 1: \"kind\" is not one of track, preset, task, command";
        QTest::addRow("kind in capitals")
            << countdownWith("kind", "Command") << bad << "countdown 1: \"kind\" is not one";
        QTest::addRow("unknown state") << countdownWith("state", "running") << bad
                                       << "countdown 1: \"state\" is not one";
        QTest::addRow("negative length") << countdownWith("length", -5) << bad << "countdown 1: \"length\" is negative";
        QTest::addRow("length as text") << countdownWith("length", "300") << bad
                                        << "countdown 1: \"length\" is missing or";
        QTest::addRow("length 2.5") << countdownWith("length", 2.5) << bad << "countdown 1: \"length\" is missing or";
        // 1e12 is a whole number but beyond int's 2147483647. It is refused as a value of the
        // wrong type and not cut down to fit.
        QTest::addRow("length beyond int")
            << countdownWith("length", 1e12) << bad << "countdown 1: \"length\" is missing or";
        QTest::addRow("no length") << countdownWith("length", none) << bad << "countdown 1: \"length\" is missing or";
        QTest::addRow("title a number") << countdownWith("title", 5) << bad << "countdown 1: \"title\" is missing or";
        QTest::addRow("repeat as text") << countdownWith("repeat", "true") << bad
                                        << "countdown 1: \"repeat\" is missing";
        QTest::addRow("alarm as 1") << countdownWith("alarm", 1) << bad << "countdown 1: \"alarm\" is missing";
        QTest::addRow("preset below -1") << countdownWith("preset", -2) << bad
                                         << "countdown 1: \"preset\" is out of range";
        QTest::addRow("negative held") << countdownWith("heldMs", -1) << bad
                                       << "countdown 1: \"heldMs\" is out of range";
        // 3e12 ms is more than the 2147483647000 ms that the longest possible length allows.
        QTest::addRow("held beyond the longest")
            << countdownWith("heldMs", 3e12) << bad << "countdown 1: \"heldMs\" is out of range";
        // The number is the very moment that soundCountdown() gives as text, so it is refused for
        // its type and not for its value.
        QTest::addRow("due as a number") << countdownWith("due", 1748788500000.0) << bad
                                         << "countdown 1: \"due\" is missing";
        QTest::addRow("due in local time")
            << countdownWith("due", "2025-06-01T14:35:00.000") << bad << "countdown 1: \"due\" is missing";
        QTest::addRow("due with an offset")
            << countdownWith("due", "2025-06-01T14:35:00+02:00") << bad << "countdown 1: \"due\" is missing";
        QTest::addRow("due in month 13") << countdownWith("due", "2025-13-01T14:35:00.000Z") << bad
                                         << "countdown 1: \"due\" is missing";
        QTest::addRow("due in year 1") << countdownWith("due", "0001-01-01T00:00:00.000Z") << bad
                                       << "countdown 1: \"due\" is out of range";
        // One millisecond before the lowest moment accepted: the epoch itself is valid and stands
        // in soundCountdown() as "alarmDue".
        QTest::addRow("due before the epoch")
            << countdownWith("due", "1969-12-31T23:59:59.999Z") << bad << "countdown 1: \"due\" is out of range";
        // A year of more than four digits is refused as malformed, hence "missing" and not "out of
        // range".
        QTest::addRow("due in year 275760")
            << countdownWith("due", "+275760-09-13T00:00:00.000Z") << bad << "countdown 1: \"due\" is missing";
        QTest::addRow("alarm due as null")
            << countdownWith("alarmDue", QJsonValue::Null) << bad << "countdown 1: \"alarmDue\" is missing";
        // The window's keys may be left out, but once present they are checked like the others: a
        // number of at least 1, a place of two numbers, a name that is text.
        QTest::addRow("timer 0") << countdownWith("timer", 0) << bad << "countdown 1: \"timer\" is out of range";
        QTest::addRow("timer as text") << countdownWith("timer", "2") << bad << "countdown 1: \"timer\" is missing";
        QTest::addRow("place of one number")
            << countdownWith("place", QJsonArray{5}) << bad << "countdown 1: \"place\" is missing";
        QTest::addRow("window a number") << countdownWith("window", 3) << bad << "countdown 1: \"window\" is missing";
        QJsonObject badPreset = soundCountdown();
        badPreset.insert("kind", "preset");
        QTest::addRow("preset without index")
            << bytesOf(stateWith({badPreset})) << bad << "countdown 1: \"preset\" is out of range";
        // The first countdown is valid, yet the test expects no timers at all: one bad entry
        // refuses the file whole, so a restart does not take up half a state.
        QJsonObject second = soundCountdown();
        second.insert("length", -1);
        QTest::addRow("second one bad") << bytesOf(stateWith({soundCountdown(), second})) << bad
                                        << "countdown 2: \"length\" is negative";
        // The blanks go in just after the opening brace, where JSON allows them, so size is the
        // only fault: 1048576 blanks plus the file itself exceed the limit.
        QByteArray large = sound;
        large.insert(1, QByteArray(1024 * 1024, ' '));
        QTest::addRow("larger than a MiB") << large << bad << "larger than 1048576 bytes";
        // Size is judged even before the version, so a file this large is Unreadable although it
        // names version 2.
        QByteArray largeNewer = rootWith("version", 2);
        largeNewer.insert(1, QByteArray(1024 * 1024, ' '));
        QTest::addRow("future version, larger than a MiB") << largeNewer << bad << "larger than 1048576 bytes";
    }
    void fileItCannotTakeUp_isRefused_andLeftAsItIs()
    {
        QFETCH(QByteArray, content);
        QFETCH(Status, status);
        QFETCH(QString, reason);
        QVERIFY(writeFile(statePath(), content));
        const state::ReadState loaded = state::loadState(paths);
        QCOMPARE(loaded.status, status);
        QVERIFY(loaded.timers.isEmpty());
        // The message names the file in the platform's separators and then gives the reason; the
        // check after it keeps the text to a single line.
        QVERIFY2(loaded.problem.startsWith(QStringLiteral("state file ") + statePath() + QStringLiteral(": ") + reason),
                 qPrintable(loaded.problem));
        QVERIFY(!loaded.problem.contains(QLatin1Char('\n')));
        if (status == Status::Newer)
            QCOMPARE(loaded.version, QJsonDocument::fromJson(content).object().value("version").toInt());
        // Loading a refused file neither changes nor moves it. The listing shows that no copy
        // under the ".bad" name appears either.
        QCOMPARE(readFile(statePath()), content);
        QCOMPARE(filesIn(dir.path()), QStringList{"brevimo.state"});
    }

    void soundFile_loads()
    {
        // The base of the broken inputs above is itself sound, so that each row tests its one fault.
        QVERIFY(writeFile(statePath(), bytesOf(stateWith({soundCountdown(), soundCountdown()}))));
        const state::ReadState loaded = state::loadState(paths);
        QVERIFY2(loaded.status == Status::Read, qPrintable(loaded.problem));
        QVERIFY(loaded.problem.isEmpty());
        QCOMPARE(loaded.version, 1);
        QCOMPARE(loaded.timers.size(), 2);
        // Ties the JSON fields to the record's fields: "counting", 300 and "Tea" must arrive as
        // the same values that record() sets. Neither countdown has a "timer" key, and both still
        // load.
        QVERIFY(loaded.timers.at(0) == firstWindow(record(Kind::Command, State::Counting, 300, QStringLiteral("Tea"))));
    }

    // Something that exists but is no file must not pass for Missing, which would look like a
    // first start.
    void folderInsteadOfFile_isRefused()
    {
        QVERIFY(QDir().mkpath(statePath()));
        const state::ReadState loaded = state::loadState(paths);
        QCOMPARE(loaded.status, Status::Unreadable);
        QVERIFY(loaded.timers.isEmpty());
        QCOMPARE(loaded.problem, QStringLiteral("state file ") + statePath() + QStringLiteral(": not a regular file"));
    }

    // Each text picks a branch in the test below. "refused timer" has no branch of its own and
    // falls to the last else, so a new row needs its branch before that one.
    void failedSave_leavesThePreviousStateWhole_data()
    {
        QTest::addColumn<QString>("obstacle");
#ifndef Q_OS_WIN
        // An installed copy whose state folder has become read-only.
        QTest::addRow("read-only folder") << "read-only";
#endif
        QTest::addRow("a folder in the file's place") << "folder";
        QTest::addRow("a countdown a load would refuse") << "refused";
        QTest::addRow("a timer a load would refuse") << "refused timer";
    }
    void failedSave_leavesThePreviousStateWhole()
    {
        QFETCH(QString, obstacle);
        const QByteArray previous =
            state::formatState({firstWindow(record(Kind::Task, State::Paused, 1080, QStringLiteral("Rice")))});
        // Starts with a timer that is valid; the two "refused" rows append a bad one after it. The
        // save must then fail as a whole, without writing the good timer.
        SavedTimers timers{firstWindow(record(Kind::Track, State::Counting, 60))};
        QString file = statePath();
        QString kept = file; // where the previous state lies
        // With the program folder read-only, the state belongs under the user's configuration. Its
        // folder is created now, while that is still possible.
        if (obstacle == QStringLiteral("read-only")) {
            file = kept = configState();
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        } else if (obstacle == QStringLiteral("folder")) {
            // The previous state lies inside the obstructing folder, so the last check also shows
            // that the save did not empty or replace that folder.
            QVERIFY(QDir().mkpath(file));
            kept = file + QStringLiteral("/inside");
        } else if (obstacle == QStringLiteral("refused")) {
            // A negative length is refused on load, so saving it would replace a good state with
            // one that the next start could not read. Number 0 in the branch below is the same
            // case for a window.
            timers.append(firstWindow(record(Kind::Track, State::Counting, -1)));
        } else {
            SavedTimer unnumbered = firstWindow(record(Kind::Track, State::Counting, 60));
            unnumbered.number = 0;
            timers.append(unnumbered);
        }
        QVERIFY(writeFile(kept, previous));
        const QString folder = QFileInfo(file).absolutePath();
        // Taken after the previous state is written and before the save, so that any difference
        // afterwards comes from the save.
        const QStringList before = filesIn(folder);

        QString error;
        // Begins as true, so that a path which never calls saveState fails the test instead of
        // passing it.
        bool saved = true;
        if (obstacle == QStringLiteral("read-only")) {
#ifndef Q_OS_WIN
            // Two locks are needed: the first sends the state to the configuration folder, the
            // second makes writing there fail. Both end with this branch.
            const ReadOnly appFolder(dir.path());
            const ReadOnly stateFolder(folder);
            saved = state::saveState(paths, timers, &error);
#endif
        } else {
            saved = state::saveState(paths, timers, &error);
        }
        QVERIFY(!saved);
        // The message names the state file itself, whatever step of the save failed, and stays on
        // one line like the load's.
        QVERIFY2(error.startsWith(QStringLiteral("Unable to write to ") + file + QStringLiteral(": ")),
                 qPrintable(error));
        QVERIFY(!error.contains(QLatin1Char('\n')));
        QCOMPARE(filesIn(folder), before); // no temporary file left
        QCOMPARE(readFile(kept), previous);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStateFile)
#include "TestStateFile.moc"
