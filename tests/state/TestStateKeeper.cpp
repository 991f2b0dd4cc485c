/*
 * Drives a StateKeeper over live timers and checks its effects by reading the state file back from
 * disk. init() builds a new chain for each test run: settings and their paths, ticker on the fake
 * clock, timer list with one open timer, keeper. load() hands back what the file holds, and the
 * keeper writes nothing until keep(), so tests put their file in place before calling either. The
 * broken and newer file cases also catch stderr, since the user must be told exactly once.
 */
#include "countdown/Ticker.h"
#include "countdown/TimerList.h"
#include "fakes/FakeClock.h"
#include "fakes/Settings.h"
#include "state/StateFile.h"
#include "state/StateKeeper.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// What the code under test writes on stderr while f runs.
template <typename F> QString stderrOf(F f)
{
    // A file takes the output rather than a pipe, so f cannot block however much it writes.
    // Swapping descriptor 2 itself catches text from stdio and from direct writes alike.
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("no file to capture stderr in");
    std::fflush(stderr);
    // dup2 closes the old descriptor 2, so this duplicate is what keeps the real stderr open until
    // it is put back.
    const int saved = dup(2);
    dup2(capture.handle(), 2);
    // A QVERIFY that fails inside a lambda passed as f returns from that lambda only, so the lines
    // below still restore stderr.
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The duplicated descriptor shares its file offset with capture, which now stands behind the
    // written text.
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

QByteArray fileBytes(const QString& name)
{
    // A missing file and an empty one both give an empty result, so tests of absence use
    // QFile::exists instead.
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// The state file kept in step with the open timers, and what it never does to a file it cannot take
// up: a newer program's stays as it is, a broken one is kept beside it before the first save.
class TestStateKeeper : public QObject
{
    Q_OBJECT

    FakeClock clock;
    // Declared in order of dependence, each built on earlier ones, so that destruction in reverse
    // order is right too.
    std::unique_ptr<TestSettings> files;
    std::unique_ptr<Ticker> ticker;
    std::unique_ptr<TimerList> timers;
    std::unique_ptr<StateKeeper> keeper;
    // Where the keeper's callback says each window is; a test moves the windows by changing this
    // and calling placesChanged().
    QPoint place{100, 200};

    QString stateFile() const { return state::stateFileName(files->paths()); }
    QString badFile() const { return state::badStateFileName(files->paths()); }
    // Reads the file anew on each call, so a check sees what was really saved and not what the
    // keeper remembers.
    state::ReadState onDisk() const { return state::loadState(files->paths()); }

private slots:
    void init()
    {
        clock.reset();
        files = std::make_unique<TestSettings>();
        QVERIFY(files->write({}));
        ticker = std::make_unique<Ticker>(clock);
        timers = std::make_unique<TimerList>(*ticker, clock, files->settings);
        timers->open();
        keeper = std::make_unique<StateKeeper>(files->paths(), *timers,
                                               [this](const Timer&) { return std::optional<QPoint>(place); });
    }
    void cleanup()
    {
        // Reverse of the order in init(). QTest uses one object for all tests, so these would
        // otherwise live on until the next init().
        keeper.reset();
        timers.reset();
        ticker.reset();
    }

    void missingFile_keepWritesTheTimers_andEveryChangeOfThem()
    {
        QVERIFY(keeper->load().isEmpty());
        keeper->keep();
        QCOMPARE(onDisk().status, state::ReadState::Status::Read);
        QVERIFY(onDisk().timers.isEmpty()); // an idle first timer needs no record

        QVERIFY(timers->first()->countdown().start(300, QStringLiteral("Tea")));
        QCOMPARE(onDisk().timers.size(), 1);
        QCOMPARE(onDisk().timers[0].countdown.title, QStringLiteral("Tea"));
        QVERIFY(!onDisk().timers[0].placed); // timer 1 goes where the desktop puts it

        Timer& two = timers->open(QStringLiteral("Oven"));
        QCOMPARE(onDisk().timers.size(), 2);
        const state::SavedTimer saved = onDisk().timers[1];
        QCOMPARE(saved.number, 2);
        QCOMPARE(saved.name, QStringLiteral("Oven"));
        QCOMPARE(saved.countdown.state, CountdownRecord::State::Idle); // kept, so that a restart reopens it
        QVERIFY(saved.placed);
        QCOMPARE(QPoint(saved.x, saved.y), place);

        // gone holds the removed timer to the end of the test, so the record must vanish on
        // removal, not on destruction.
        const std::unique_ptr<Timer> gone = timers->remove(two);
        QCOMPARE(onDisk().timers.size(), 1);

        // Tea goes from 300 to 295 seconds left here, and the bytes must still be identical.
        const QByteArray before = fileBytes(stateFile());
        clock.advance(5000); // mere seconds are not written
        QCOMPARE(fileBytes(stateFile()), before);
    }

    void goodFile_isTakenUp_andWrittenAsTheTimersChange()
    {
        state::SavedTimer saved;
        saved.number = 3;
        saved.name = QStringLiteral("Eggs");
        saved.countdown.state = CountdownRecord::State::Idle;
        QVERIFY(state::saveState(files->paths(), {saved}));
        const state::SavedTimers read = keeper->load();
        QCOMPARE(read, state::SavedTimers{saved});
        // load() only returns the records; opening timers from them is left to the caller. This
        // test opens none, so the save reflects the one idle timer and record 3 disappears.
        keeper->keep();
        QVERIFY(onDisk().timers.isEmpty()); // the program took up nothing of it here
        QVERIFY(!QFile::exists(badFile()));
    }

    // The recent timers come from the file at the first load, also for a start that takes up no
    // countdown, and each new one is written at once; the ones of this run come first.
    void recentTimers_areTakenUp_andWrittenAsTheyCome()
    {
        QVERIFY(state::saveState(files->paths(), {}, {QStringLiteral("5m"), QStringLiteral("tea 3m")}));
        keeper->recent().add(QStringLiteral("at 9"));
        QCOMPARE(onDisk().recent, (QStringList{QStringLiteral("5m"), QStringLiteral("tea 3m")})); // not yet kept
        keeper->keep();
        const QStringList taken{QStringLiteral("at 9"), QStringLiteral("5m"), QStringLiteral("tea 3m")};
        QCOMPARE(keeper->recent().texts(), taken);
        QCOMPARE(onDisk().recent, taken);
        // Matches "tea 3m" but for case, so the old entry goes and the new spelling leads: three
        // texts remain, not four.
        keeper->recent().add(QStringLiteral("Tea 3M"));
        QCOMPARE(onDisk().recent,
                 (QStringList{QStringLiteral("Tea 3M"), QStringLiteral("at 9"), QStringLiteral("5m")}));
    }

    // Five, most recent first, no two the same text but for case and spaces; nothing empty or long.
    void recentTimers_keepFiveDistinctTexts_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("kept");
        QTest::addRow("most recent first") << QStringList{"1m", "2m"} << QStringList{"2m", "1m"};
        QTest::addRow("five") << QStringList{"1m", "2m", "3m", "4m", "5m", "6m"}
                              << QStringList{"6m", "5m", "4m", "3m", "2m"};
        // The outer spaces are trimmed and the inner ones kept, though runs of spaces and case are
        // ignored when comparing.
        QTest::addRow("the same again moves up")
            << QStringList{"tea 5m", "1m", "  Tea   5M "} << QStringList{"Tea   5M", "1m"};
        QTest::addRow("empty") << QStringList{"1m", "  "} << QStringList{"1m"};
        // 4 + 300 + 3 = 307 characters, which is refused whole rather than cut short.
        QTest::addRow("too long") << QStringList{"1m", "tea " + QString(300, QLatin1Char('x')) + " 5m"}
                                  << QStringList{"1m"};
    }
    void recentTimers_keepFiveDistinctTexts()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, kept);
        RecentTimers recent;
        for (const QString& text : added)
            recent.add(text);
        QCOMPARE(recent.texts(), kept);
    }

    void unreadableFile_isKeptBesideItBeforeTheFirstSave_oneLineSaysSo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loadFirst"); // a start without a command reads it; one with a command does not
        QTest::addColumn<QString>("reason");
        QTest::addRow("not JSON") << QByteArray("{\"format\": \"brevimo-st") << true << "not JSON";
        QTest::addRow("another program's")
            << QByteArray("{\"format\": \"other\", \"version\": 1}") << true << "not a Brevimo state file";
        // Format and version are right here; a single refused countdown makes the whole file count
        // as broken.
        QTest::addRow("a refused countdown")
            << QByteArray("{\"format\": \"brevimo-state\", \"version\": 1, \"countdowns\": [{\"kind\": \"x\"}]}")
            << false << "\"kind\" is not one of";
        QTest::addRow("empty") << QByteArray("") << false << "the file is empty";
    }
    void unreadableFile_isKeptBesideItBeforeTheFirstSave_oneLineSaysSo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loadFirst);
        QFETCH(QString, reason);
        // An earlier broken copy is already there, to show that the new one replaces it.
        QVERIFY(writeFile(badFile(), "an older broken one"));
        QVERIFY(writeFile(stateFile(), bytes));
        // Load, keep and first save all run within one capture, so a message repeated by a later
        // step would raise the line count. Without the load, keep() has to find the fault itself.
        const QString said = stderrOf([this, loadFirst] {
            if (loadFirst)
                QVERIFY(keeper->load().isEmpty());
            keeper->keep();
            QVERIFY(timers->first()->countdown().start(60));
        });
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY2(said.startsWith(QStringLiteral("brevimo: state file ") + stateFile()), qPrintable(said));
        QVERIFY2(said.contains(reason), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("kept as ") + badFile()), qPrintable(said));
        QCOMPARE(fileBytes(badFile()), bytes); // one kept: the latest
        QCOMPARE(onDisk().status, state::ReadState::Status::Read);
        QCOMPARE(onDisk().timers.size(), 1);
    }

    void newerProgramsFile_isNeverWrittenOver_oneLineSaysSo_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::addRow("start without a command") << true;
        QTest::addRow("start with a command") << false;
    }
    void newerProgramsFile_isNeverWrittenOver_oneLineSaysSo()
    {
        QFETCH(bool, loadFirst);
        // "countdowns" is text where a list belongs, so the version has to be judged before the
        // contents; otherwise the file would pass for a broken one and be moved aside.
        const QByteArray newer = QJsonDocument(QJsonObject{{"format", "brevimo-state"},
                                                           {"version", state::kStateVersion + 1},
                                                           {"countdowns", "whatever it holds"}})
                                     .toJson();
        QVERIFY(writeFile(stateFile(), newer));
        const QString said = stderrOf([this, loadFirst] {
            if (loadFirst)
                QVERIFY(keeper->load().isEmpty());
            keeper->keep();
            // A started countdown, a new timer and moved windows are each a reason to save, and
            // none may touch the file.
            QVERIFY(timers->first()->countdown().start(60));
            timers->open();
            keeper->placesChanged();
            clock.advance(2000);
            QVERIFY(!keeper->writing());
        });
        QCOMPARE(fileBytes(stateFile()), newer);
        QVERIFY(!QFile::exists(badFile()));
        QCOMPARE(said.count(QLatin1Char('\n')), 1);
        QVERIFY2(said.contains(QStringLiteral("format version %1").arg(state::kStateVersion + 1)), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("in memory only")), qPrintable(said));
    }

    void movedWindows_areWrittenOnceTheyStandStill()
    {
        keeper->keep();
        // The idle first timer gets no record, so timers[0] on disk is this second one, saved at
        // 100, 200.
        timers->open();
        place = QPoint(300, 400);
        keeper->placesChanged();
        keeper->placesChanged();
        QCOMPARE(QPoint(onDisk().timers[0].x, onDisk().timers[0].y), QPoint(100, 200)); // still moving
        // The delayed save needs a running event loop, which this macro provides while it reads
        // the file again and again until the place matches or time runs out.
        QTRY_COMPARE(QPoint(onDisk().timers[0].x, onDisk().timers[0].y), QPoint(300, 400));
    }
};

// A QCoreApplication is enough: it supplies the event loop, and the callback in init() takes the
// place of real windows.
QTEST_GUILESS_MAIN(TestStateKeeper)
#include "TestStateKeeper.moc"
