/*
 * Plays short sound files through SdlAudio and checks what a caller sees: handles, lengths,
 * positions and the error code left by the last call. The order of the tests matters, since Qt
 * Test runs the slots as declared: the first three make instances of their own, and init() opens
 * the shared one for the tests after them. That instance lives until cleanupTestCase(), so
 * whatever a test leaves behind in it is still there for the next. Where playback has to move on,
 * the tests poll with a timeout, as a loaded machine may start a sound late.
 */
#include "sound/SdlAudio.h"

#include "fakes/Files.h"
#include "fakes/Threads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The audio facade against the real SDL2_mixer on SDL's dummy output driver.
class TestSdlAudio : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Null during the first three tests; init() fills it once, and every later test uses it.
    std::unique_ptr<SdlAudio> audio;
    // 44100 sample frames a second at 4 bytes a frame make 176400. Lengths and positions are
    // counted in these bytes, so a tone of 0.5 s is about 88200 long.
    static constexpr double kBytesPerSecond = 44100.0 * 4;

    static QString fixture(const QString& name) { return qEnvironmentVariable("BREVIMO_TEST_DATA") + "/sound/" + name; }
    // Writes a file into the temporary folder and gives its path. Opening for writing truncates,
    // so a name used twice keeps the later content.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Waits until the stream has freed itself, as the GUI thread sees it.
    bool waitFreed(quint32 handle, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            // A length of -1 alone could have another cause; the error code has to say that the
            // handle is unknown.
            if (audio->channelGetLength(handle) == -1 && audio->errorCode() == IAudioLibrary::kErrorHandle)
                return true;
            // Runs the event loop between two looks, so that work posted to this thread gets done;
            // a plain sleep would hold it up.
            QTest::qWait(20);
        }
        return false;
    }

    // The kernel lists here each file mapped into this process, loaded shared libraries among
    // them.
    static QByteArray mappedFiles() { return readFile(QStringLiteral("/proc/self/maps")); }

private slots:
    // First of all: the program's start maps nothing of SDL, the first start of audio does.
    void sdl_loadedWhenAudioStarts_notBefore()
    {
        // Holds only while nothing in this process has loaded SDL, which is why no other test may
        // come before this one.
        QVERIFY(!mappedFiles().contains("libSDL2"));
        SdlAudio first;
        QVERIFY(first.init(44100));
        QVERIFY(mappedFiles().contains("libSDL2_mixer-2.0.so"));
    }

    void sdlMissing_initFailsAsWithoutADriver()
    {
        // The constructor takes the function that supplies SDL's entry points; one that returns
        // null acts as a machine without SDL.
        SdlAudio missing([]() -> const SdlApi* { return nullptr; });
        QVERIFY(missing.versionOk()); // nothing to judge: no message that would end the program
        QVERIFY(!missing.init(44100));
        QCOMPARE(missing.errorCode(), IAudioLibrary::kErrorDriver);
        // After the failed init() the audio counts as not started, so the code changes from the
        // driver error to the one for a missing init.
        QCOMPARE(missing.streamCreateFile(fixture("tone.wav"), false, true), 0u);
        QCOMPARE(missing.errorCode(), IAudioLibrary::kErrorInit);
    }

    // While no other instance holds the audio subsystem open.
    void initFailure_reportsDriverError()
    {
        // Put back at the end of the test, because SDL reads the same variable when init() opens
        // the shared instance.
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "nonexistent");
        SdlAudio broken;
        QCOMPARE(broken.errorCode(), IAudioLibrary::kErrorInit);
        QVERIFY(!broken.init(44100));
        QCOMPARE(broken.errorCode(), IAudioLibrary::kErrorDriver);
        QCOMPARE(broken.streamCreateFile(fixture("tone.wav"), false, true), 0u);
        QCOMPARE(broken.errorCode(), IAudioLibrary::kErrorInit);
        qputenv("SDL_AUDIODRIVER", driver);
    }

    // Qt Test calls this before every test and every data row, but the shared instance is opened
    // just once. The three tests listed need SDL unloaded or the audio subsystem closed, so they
    // go without it. The list holds slot names as text: a renamed slot that is not renamed here
    // would get the shared instance too.
    void init()
    {
        static const QList<QByteArray> ownInstances{"sdl_loadedWhenAudioStarts_notBefore",
                                                    "sdlMissing_initFailsAsWithoutADriver",
                                                    "initFailure_reportsDriverError"};
        if (!audio && !ownInstances.contains(QTest::currentTestFunction())) {
            audio = std::make_unique<SdlAudio>();
            QVERIFY(audio->versionOk());
            QVERIFY(audio->init(44100));
            QCOMPARE(audio->errorCode(), IAudioLibrary::kOk);
        }
    }

    void formats_lengthPositionAndSelfFreeing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("wav") << "tone.wav";
        QTest::addRow("mp3") << "tone.mp3";
        QTest::addRow("ogg") << "tone.ogg";
    }
    void formats_lengthPositionAndSelfFreeing()
    {
        QFETCH(QString, name);
        const quint32 h = audio->streamCreateFile(fixture(name), false, true);
        QVERIFY(h != 0);
        const qint64 length = audio->channelGetLength(h);
        // Allows 0.44 to 0.56 s, that is 77616 to 98784 bytes, as compressed formats can add
        // padding to the tone.
        QVERIFY2(qAbs(length / kBytesPerSecond - 0.5) < 0.06, qPrintable(QString::number(length)));
        // A length that is no multiple of 4 would end in the middle of a frame.
        QCOMPARE(length % 4, 0);
        // 441000 / 176400 = 2.5; the result depends on the output format and not on how long this
        // stream is.
        QCOMPARE(audio->channelBytes2Seconds(h, 441000), 2.5);
        QCOMPARE(audio->channelGetPosition(h), 0);
        QVERIFY(audio->channelPlay(h));
        // Caught while it plays: a 0.5 s tone may start late and end early on a loaded machine.
        qint64 position = 0;
        // The assignment inside the condition keeps the last reading for the next check. Waiting
        // for "not 0" and not for "above 0" also ends the wait on -1, so a stream that is already
        // gone fails at once.
        QTRY_VERIFY_WITH_TIMEOUT((position = audio->channelGetPosition(h)) != 0, 3000);
        QVERIFY2(position > 0 && position < length, qPrintable(QString::number(position)));
        QVERIFY(waitFreed(h, 3000));
        QCOMPARE(audio->channelGetPosition(h), -1);
        QCOMPARE(audio->errorCode(), IAudioLibrary::kErrorHandle);
    }

    void looping_playsUntilStopped()
    {
        const quint32 h = audio->streamCreateFile(fixture("tone.ogg"), true, true);
        QVERIFY(audio->channelPlay(h));
        // Two rounds: the position has gone back to the start twice, and the stream never ended.
        int rounds = 0;
        qint64 last = 0;
        bool ended = false;
        // A reading below the one before means the sound went back to its start: 60000, 80000,
        // 10000 counts one round. A reading of -1 is no round but the end of the stream, and it
        // stops the wait early.
        auto twoRounds = [&] {
            const qint64 position = audio->channelGetPosition(h);
            ended = ended || position < 0;
            rounds += position >= 0 && position < last;
            last = position;
            return rounds >= 2 || ended;
        };
        // The macro evaluates its condition once more after the wait. That does no harm here,
        // since rounds only grows and ended stays set, so a true answer stays true.
        QTRY_VERIFY_WITH_TIMEOUT(twoRounds(), 5000);
        QVERIFY(!ended);
        QVERIFY(audio->channelGetLength(h) > 0);
        QVERIFY(audio->channelGetPosition(h) < audio->channelGetLength(h));
        QVERIFY(audio->channelStop(h));
        QVERIFY(!audio->streamFree(h)); // a self-freeing stream is gone once stopped
        QCOMPARE(audio->errorCode(), IAudioLibrary::kErrorHandle);
    }

    void oneSoundAtATime_aNewOneEndsTheOld()
    {
        // Both streams loop, so neither can end by itself during the checks. They differ in the
        // last argument: the first frees itself when it ends, the second waits for streamFree().
        const quint32 first = audio->streamCreateFile(fixture("tone.ogg"), true, true);
        const quint32 second = audio->streamCreateFile(fixture("tone.wav"), true, false);
        QVERIFY(audio->channelPlay(first));
        QVERIFY(audio->channelPlay(second));
        QCOMPARE(audio->channelGetLength(first), -1); // self-freeing: gone when ended
        QTRY_VERIFY_WITH_TIMEOUT(audio->channelGetPosition(second) > 0, 3000);
        QVERIFY(audio->channelStop(second));
        QVERIFY(audio->channelGetLength(second) > 0); // not self-freeing: still there, stopped
        QCOMPARE(audio->channelGetPosition(second), 0);
        QVERIFY(audio->streamFree(second));
    }

    void pause_holdsThePosition_aNewSoundIsNotHeld()
    {
        const quint32 h = audio->streamCreateFile(fixture("tone.wav"), true, true);
        QVERIFY(audio->channelPlay(h));
        QTRY_VERIFY_WITH_TIMEOUT(audio->channelGetPosition(h) > 0, 3000);
        QVERIFY(audio->channelPause(h, true));
        const qint64 held = audio->channelGetPosition(h);
        // A tone that kept playing would move on by about 52920 bytes in 300 ms, less than its
        // whole length, so it could not come round to the held position by chance.
        QTest::qWait(300);
        QCOMPARE(audio->channelGetPosition(h), held);
        QVERIFY(audio->channelPause(h, false));
        // Compared with "differs" and not with "greater", because the loop may already have
        // wrapped to a position below the held one.
        QTRY_VERIFY_WITH_TIMEOUT(audio->channelGetPosition(h) != held, 3000);

        QVERIFY(audio->channelPause(h, true));
        const quint32 next = audio->streamCreateFile(fixture("tone.ogg"), true, true);
        QVERIFY(audio->channelPlay(next)); // the held one ends; the new one plays
        QTRY_VERIFY_WITH_TIMEOUT(audio->channelGetPosition(next) > 0, 3000);
        QVERIFY(!audio->channelPause(h, false)); // gone
        QVERIFY(audio->channelStop(next));
    }

    void brokenFiles_giveNoStream_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        const QByteArray wav = read(fixture("tone.wav"));
        const QByteArray ogg = read(fixture("tone.ogg"));
        QByteArray random(20000, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator gen(42);
        for (char& c : random)
            c = char(gen.bounded(256));
        QTest::addRow("missing") << dir.path() + "/none.wav" << IAudioLibrary::kErrorFileOpen;
        QTest::addRow("folder") << dir.path() << IAudioLibrary::kErrorFileOpen;
        // An empty file can be opened, so what fails is finding a format in it; the missing file
        // and the folder above already fail at the opening.
        QTest::addRow("zero bytes") << file("empty.wav", {}) << IAudioLibrary::kErrorFormat;
        // A plain WAV header takes 44 bytes, so 30 cut it off before any sample data.
        QTest::addRow("wav header only") << file("short.wav", wav.left(30)) << IAudioLibrary::kErrorFormat;
        QTest::addRow("ogg header only") << file("short.ogg", ogg.left(40)) << IAudioLibrary::kErrorFormat;
        QTest::addRow("random bytes") << file("noise.mp3", random) << IAudioLibrary::kErrorFormat;
    }
    void brokenFiles_giveNoStream()
    {
        QFETCH(QString, path);
        QFETCH(int, code);
        QCOMPARE(audio->streamCreateFile(path, false, true), 0u);
        QCOMPARE(audio->errorCode(), code);
    }

    // Opening must neither wait nor read without end; these are refused as unreadable files.
    void notSoundFiles_refusedAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        const QString pipe = dir.path() + QStringLiteral("/pipe.wav");
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const QString link = dir.path() + QStringLiteral("/link.ogg");
        // A link has to be judged by what it points to; its own name and type look harmless.
        QVERIFY(QFile::link(pipe, link));
        QFile huge(dir.path() + QStringLiteral("/huge.wav"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte above the cap is the smallest size that must be refused.
        QVERIFY(huge.resize(SdlAudio::kMaxFileBytes + 1)); // sparse: nothing is written
        QTest::addRow("named pipe") << pipe;
        QTest::addRow("device") << QStringLiteral("/dev/null");
        QTest::addRow("above the size cap") << huge.fileName();
        QTest::addRow("link to a pipe") << link;
    }
    void notSoundFiles_refusedAtOnce()
    {
        QFETCH(QString, path);
        // Should the open wait for a writer, one comes after a while, and the refusal comes too late.
        std::atomic<bool> done{false};
        // Opening a pipe for reading normally blocks until somebody opens it for writing. This
        // thread does so after 300 waits of 10 ms, about 3 s, so a blocking open shows up as a
        // late answer and not as a test that hangs. Setting done cuts the waiting short.
        std::thread writer([&] {
            for (int i = 0; i < 300 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // With O_NONBLOCK, opening a pipe that has no reader fails at once, so the thread
            // cannot get stuck here once the refusal has come.
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                (void)!::write(fd, "RIFF", 4);
                ::close(fd);
            }
        });
        QElapsedTimer t;
        t.start();
        const quint32 h = audio->streamCreateFile(path, false, true);
        const int code = audio->errorCode();
        const qint64 ms = t.elapsed();
        done = true;
        // Joined before the first check: a failing check returns from the function, and destroying
        // a thread that is still joinable terminates the process.
        writer.join();
        QCOMPARE(h, 0u);
        QCOMPARE(code, IAudioLibrary::kErrorFileOpen);
        // One second lies well below the 3 s after which the writer appears, so an open that
        // waited for it cannot pass.
        QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
    }

    void soundEnded_noAudioThreadLeft()
    {
        const quint32 h = audio->streamCreateFile(fixture("tone.wav"), false, true);
        QVERIFY(audio->channelPlay(h));
        // The thread has to be seen while the sound plays; otherwise a wrong name would make the
        // last check pass for nothing.
        QVERIFY(threadRuns("SDLAudioP"));
        QVERIFY(waitFreed(h, 3000));
        // At once, not after an idle delay: a paused device's thread still wakes for every buffer.
        QTRY_VERIFY_WITH_TIMEOUT(!threadRuns("SDLAudioP"), 1500);
    }

    void truncatedAndMisnamedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plays");
        // The content decides about the format, not the extension.
        QTest::addRow("wav named .mp3") << file("really-a-wav.mp3", read(fixture("tone.wav"))) << true;
        // The header announces more samples than the file holds; the sound plays what is there,
        // ends and frees itself as usual.
        QTest::addRow("truncated wav") << file("half.wav", read(fixture("tone.wav")).left(20000)) << true;
        QTest::addRow("non-ASCII name") << file("Träume ♪.ogg", read(fixture("tone.ogg"))) << true;
        // Opens, but the decoder refuses to start it: a clear failure, and the stream can be freed.
        QTest::addRow("truncated ogg") << file("half.ogg", read(fixture("tone.ogg")).left(4800)) << false;
    }
    void truncatedAndMisnamedFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, plays);
        const quint32 h = audio->streamCreateFile(path, false, true);
        QVERIFY(h != 0);
        QCOMPARE(audio->channelPlay(h), plays);
        if (plays) {
            QVERIFY(waitFreed(h, 3000));
        } else {
            QCOMPARE(audio->errorCode(), IAudioLibrary::kErrorFormat);
            // The stream was created as self-freeing, but it never started and so never ended. It
            // still exists after the refused start, and the caller has to free it.
            QVERIFY(audio->streamFree(h));
        }
    }

    void staleAndZeroHandles_failHarmlessly_handlesNotReused()
    {
        const quint32 h = audio->streamCreateFile(fixture("tone.wav"), false, false);
        QVERIFY(audio->streamFree(h));
        // A handle already freed, the 0 that a failed creation returns, and the largest possible
        // number, which was not handed out here.
        for (quint32 stale : {h, 0u, 0xFFFFFFFFu}) {
            QVERIFY(!audio->channelPlay(stale));
            QCOMPARE(audio->errorCode(), IAudioLibrary::kErrorHandle);
            QVERIFY(!audio->channelStop(stale));
            QVERIFY(!audio->streamFree(stale));
            QCOMPARE(audio->channelGetLength(stale), -1);
            QCOMPARE(audio->channelGetPosition(stale), -1);
            QCOMPARE(audio->channelBytes2Seconds(stale, 100), -1.0);
        }
        const quint32 next = audio->streamCreateFile(fixture("tone.wav"), false, false);
        // A freed number is not given out again, so a caller that still holds the old handle
        // cannot reach the new sound with it.
        QVERIFY(next > h);
        QVERIFY(audio->streamFree(next));
    }

    // Closes the shared instance within the test run, before the test object itself is destroyed.
    void cleanupTestCase() { audio.reset(); }
};

// Provides an event loop, which the waits need, without asking for a display.
QTEST_GUILESS_MAIN(TestSdlAudio)
#include "TestSdlAudio.moc"
