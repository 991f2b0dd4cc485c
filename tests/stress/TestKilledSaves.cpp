#include "common/AppError.h"
#include "common/AppPaths.h"
#include "fakes/Files.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>
#include <new>
#include <numeric>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the saving child tells the test through memory they share.
struct SaverState
{
    std::atomic<qint64> started{0}; // saves begun
    std::atomic<qint64> done{0};    // saves that returned
    std::atomic<int> saving{0};     // inside SaveINI at this moment
};

// A hand-edited file: the program must keep what it does not know through every save.
const QByteArray kUserFile = "; my timer settings\n[Sound]\nStart=bell.wav\nPlayBG=0\n\n[Window]\nLeft=120\n";

// Version k of the settings: every field, the number of tasks and so the file's length change with k.
TQuickTaskList versionTasks(qint64 k, int count)
{
    TQuickTaskList tasks;
    for (int j = 0; j < count; ++j) {
        TQuickTaskInfo t;
        t.Caption = QStringLiteral("Version %1 task %2").arg(k).arg(j, 3, 10, QLatin1Char('0'));
        t.Time = qint32((k * 7 + j) % 86400);
        t.Sound = QStringLiteral("alarm-%1.wav").arg(k % 13);
        t.Back = j % 2 ? QStringLiteral("rain %1.ogg").arg(j) : QString();
        t.Loop = (k + j) % 2;
        t.Popup = (k + j) % 3 == 0;
        t.PlayBG = (k + j) % 5 == 0;
        tasks << t;
    }
    return tasks;
}
TQuickTaskList versionTasks(qint64 k)
{
    return versionTasks(k, 1 + int(k % 29));
}

qsizetype taskBytes(const TQuickTaskList& tasks)
{
    qsizetype size = 0;
    for (const TQuickTaskInfo& t : tasks)
        size += settings::formatTask(t).toUtf8().size();
    return size;
}

// Saves tasks as the options dialog's OK does, keeping every one, with the background switch on or
// off.
void save(const AppPaths& paths, const TQuickTaskList& tasks, bool playBackground)
{
    Settings settings(paths);
    SoundSettings sounds;
    sounds.SoundPlayBG = playBackground;
    QList<int> all(tasks.size());
    std::iota(all.begin(), all.end(), 0);
    settings.SaveINI(tasks, all, sounds, settings.defaults());
}

void saveVersion(const AppPaths& paths, qint64 k)
{
    save(paths, versionTasks(k), k % 2);
}

// The version a file holds, read back through LoadINI; -1 when it holds none.
qint64 loadedVersion(const AppPaths& paths)
{
    Settings settings(paths);
    settings.LoadINI();
    static const QRegularExpression caption(QStringLiteral("^Version (\\d+) task 000$"));
    for (const TQuickTaskInfo& t : settings.tasks()) {
        const auto match = caption.match(t.Caption);
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return -1;
}

[[noreturn]] void saveForever(const AppPaths& paths, SaverState* state, qint64 firstVersion)
{
    for (qint64 n = 0;; ++n) {
        state->started.store(n + 1);
        state->saving.store(1);
        try {
            saveVersion(paths, firstVersion + n);
        } catch (...) {
            _exit(3);
        }
        state->saving.store(0);
        state->done.store(n + 1);
    }
}

void sleepMicroseconds(qint64 us)
{
    const timespec t{time_t(us / 1000000), long(us % 1000000) * 1000};
    nanosleep(&t, nullptr);
}

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Fills a folder's file system or limits the size of files, for the length of a scope.
class FullFileSystem
{
public:
    virtual ~FullFileSystem() = default;
    virtual QString folder() const = 0;
    // Leaves less room than one page, once the old file is written.
    virtual bool fill() = 0;
    virtual void release() = 0;
};

// A tmpfs of 32 KiB mounted in a mount namespace of this process's own, filled up to its last page.
class NearlyFullTmpfs : public FullFileSystem
{
public:
    bool mount()
    {
        static const bool ownNamespace =
            unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        m_mounted = ownNamespace && m_dir.isValid() &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=32k,mode=0777") == 0;
        return m_mounted;
    }
    ~NearlyFullTmpfs() override
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    QString folder() const override { return m_dir.path() + QLatin1Char('/'); }
    bool fill() override
    {
        const QByteArray path = QFile::encodeName(folder() + QStringLiteral("filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'x');
        off_t size = 0;
        while (::write(fd, page.constData(), page.size()) == page.size())
            size += page.size();
        const bool full = errno == ENOSPC && size >= page.size();
        // One page free: the file system is nearly full, not full.
        const bool ok = full && ftruncate(fd, size - page.size()) == 0;
        ::close(fd);
        return ok;
    }
    void release() override { QFile::remove(folder() + QStringLiteral("filler")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Where no file system can be mounted: the kernel refuses to let a file of this process grow past
// one page (RLIMIT_FSIZE), and a write beyond it fails as it does on a full disk.
class FileSizeLimit : public FullFileSystem
{
public:
    FileSizeLimit() { getrlimit(RLIMIT_FSIZE, &m_old); }
    ~FileSizeLimit() override { release(); }
    QString folder() const override { return m_dir.path() + QLatin1Char('/'); }
    bool fill() override
    {
        signal(SIGXFSZ, SIG_IGN); // report the failed write instead of ending the process
        rlimit limit = m_old;
        limit.rlim_cur = 4096;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    void release() override
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, SIG_DFL);
    }

private:
    QTemporaryDir m_dir;
    rlimit m_old{};
};

} // namespace

// The settings file against the worst that can happen while it is written: the process killed at
// any moment, and a disk that runs full.
class TestKilledSaves : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QTemporaryDir scratch;
    QHash<qint64, QByteArray> expected;
    AppPaths paths; // the program's, in the folder of the case

    static QString iniPath(const AppPaths& in) { return in.AppPath + QStringLiteral("brevimo.ini"); }
    QString iniPath() const { return iniPath(paths); }

    // The bytes that a save of version k writes over the hand-edited file.
    QByteArray expectedBytes(qint64 k)
    {
        auto it = expected.find(k);
        if (it != expected.end())
            return *it;
        const AppPaths elsewhere = AppPaths::inFolder(scratch.path());
        writeFile(iniPath(elsewhere), kUserFile);
        saveVersion(elsewhere, k);
        return *expected.insert(k, readFile(iniPath(elsewhere)));
    }

private slots:
    void killedAtRandomMoments_fileIsAlwaysOneWholeVersion()
    {
        const int kills = envInt("BREVIMO_STRESS_KILLS", 1000);
        const quint32 seed = quint32(envInt("BREVIMO_STRESS_SEED", 20261216));
        paths = AppPaths::inFolder(dir.path());
        QVERIFY(writeFile(iniPath(), kUserFile));
        saveVersion(paths, 0);
        QCOMPARE(readFile(iniPath()), expectedBytes(0));

        // A kill lands anywhere in a save, or between two, when it comes within a few saves' time.
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= 20; ++i)
            saveVersion(paths, i);
        const qint64 saveUs = clock.nsecsElapsed() / 1000 / 20;
        saveVersion(paths, 0);
        const qint64 firstWindow = qMax<qint64>(4 * saveUs, 200);
        qint64 window = firstWindow;

        auto* state = static_cast<SaverState*>(
            mmap(nullptr, sizeof(SaverState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        QVERIFY(state != MAP_FAILED);
        QRandomGenerator random(seed);
        qint64 previous = 0;
        int insideSave = 0;
        int partial = 0;
        int stale = 0;
        QString firstFault;
        for (int i = 1; i <= kills; ++i) {
            new (state) SaverState();
            const qint64 first = qint64(i) * 1000000;
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0)
                saveForever(paths, state, first);
            sleepMicroseconds(qint64(random.bounded(quint32(window))));
            QCOMPARE(kill(child, SIGKILL), 0);
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the saver ended before it was killed");
            insideSave += state->saving.load();
            // Killed before its first save began: on a busy machine a child takes longer to start, and
            // the kills come a little later for a while.
            if (state->started.load() == 0)
                window = qMin(window * 5 / 4, firstWindow * 50);
            else
                window = qMax(window - window / 16, firstWindow);

            // Never older than the last save that returned, never newer than the last one begun.
            const qint64 done = state->done.load();
            const qint64 started = state->started.load();
            const QByteArray bytes = readFile(iniPath());
            const qint64 version = loadedVersion(paths);
            const bool inOrder = done > 0 ? version >= first + done - 1 && version <= first + started - 1
                                          : version == previous || (started > 0 && version == first);
            QString fault;
            if (version < 0 || bytes != expectedBytes(version)) {
                ++partial;
                fault = QStringLiteral("kill %1: not a whole version (%2 bytes)").arg(i).arg(bytes.size());
            } else if (!inOrder) {
                ++stale;
                fault = QStringLiteral("kill %1: version %2 after %3 of %4 saves")
                            .arg(i)
                            .arg(version)
                            .arg(done)
                            .arg(started);
            }
            if (!fault.isEmpty() && firstFault.isEmpty())
                firstFault = fault;
            if (version >= 0)
                previous = version;
        }
        munmap(state, sizeof(SaverState));

        QStringList leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        leftovers.removeOne(QStringLiteral("brevimo.ini"));
        qInfo("%d kills (seed %u, one save %lld us, kills within %lld us, at the end within %lld us): %d inside a "
              "save, %d partial or empty files, %d older than the last completed save; %lld files left behind by "
              "killed saves",
              kills, seed, saveUs, firstWindow, window, insideSave, partial, stale, qint64(leftovers.size()));
        QVERIFY2(partial == 0 && stale == 0, qPrintable(firstFault));
        QVERIFY2(insideSave > kills / 2, "the kills did not land inside saves");
        // A kill can leave a temporary file behind: Qt names the new file for the moment between
        // linking it in and renaming it over the old one, and the folder's write probe while it
        // exists. Litter that is never read, not a loss.
        for (const QString& name : std::as_const(leftovers))
            QVERIFY2(name.startsWith(QLatin1String("brevimo.ini.")) || name.startsWith(QLatin1String(".write-test-")),
                     qPrintable(name));
    }

    void fullDisk_oldFileStaysWhole_errorReported_data()
    {
        QTest::addColumn<bool>("tmpfs");
        QTest::addRow("nearly full tmpfs") << true;
        QTest::addRow("file size limit") << false;
    }
    void fullDisk_oldFileStaysWhole_errorReported()
    {
        QFETCH(bool, tmpfs);
        std::unique_ptr<FullFileSystem> full;
        if (tmpfs) {
            auto mounted = std::make_unique<NearlyFullTmpfs>();
            if (!mounted->mount())
                QSKIP("this machine does not let the test mount a tmpfs");
            full = std::move(mounted);
        } else {
            full = std::make_unique<FileSizeLimit>();
        }
        paths = AppPaths::inFolder(full->folder());
        QVERIFY(writeFile(iniPath(), kUserFile));
        save(paths, versionTasks(1, 1), false);
        const QByteArray old = readFile(iniPath());
        QVERIFY(old.size() < 4096);

        QVERIFY(full->fill());
        const TQuickTaskList large = versionTasks(2, 200);
        QVERIFY(taskBytes(large) > 2 * 4096);
        QString error;
        try {
            save(paths, large, false);
        } catch (const AppError& e) {
            error = QString::fromStdString(e.what());
        }
        full->release();

        QCOMPARE(error, QStringLiteral("Unable to write to ") + iniPath());
        QCOMPARE(readFile(iniPath()), old);
        QCOMPARE(loadedVersion(paths), 1);
        QStringList files = QDir(full->folder()).entryList(QDir::Files | QDir::Hidden);
        files.removeOne(QStringLiteral("filler"));
        QCOMPARE(files, QStringList{QStringLiteral("brevimo.ini")});

        // With room again, the same save goes through.
        save(paths, large, false);
        QCOMPARE(loadedVersion(paths), 2);
        QVERIFY(readFile(iniPath()).startsWith("; my timer settings\n"));
    }
};

QTEST_APPLESS_MAIN(TestKilledSaves)
#include "TestKilledSaves.moc"
