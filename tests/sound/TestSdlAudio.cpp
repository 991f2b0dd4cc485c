#include "sound/SdlAudio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The audio facade against the real SDL2_mixer on SDL's dummy output driver.
class TestSdlAudio : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<SdlAudio> audio;
    static constexpr double kBytesPerSecond = 44100.0 * 4;

    static QString fixture(const QString& name) { return qEnvironmentVariable("BREVIMO_TEST_DATA") + "/sound/" + name; }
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
            if (audio->channelGetLength(handle) == -1 && audio->errorCode() == IAudioLibrary::kErrorHandle)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    // First, while nothing has opened the audio subsystem yet.
    void initFailure_reportsDriverError()
    {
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

    void init()
    {
        if (!audio && QByteArray(QTest::currentTestFunction()) != "initFailure_reportsDriverError") {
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
        QVERIFY2(qAbs(length / kBytesPerSecond - 0.5) < 0.06, qPrintable(QString::number(length)));
        QCOMPARE(length % 4, 0);
        QCOMPARE(audio->channelBytes2Seconds(h, 441000), 2.5);
        QCOMPARE(audio->channelGetPosition(h), 0);
        QVERIFY(audio->channelPlay(h));
        // Caught while it plays: a 0.5 s tone may start late and end early on a loaded machine.
        qint64 position = 0;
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
        auto twoRounds = [&] {
            const qint64 position = audio->channelGetPosition(h);
            ended = ended || position < 0;
            rounds += position >= 0 && position < last;
            last = position;
            return rounds >= 2 || ended;
        };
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

    void brokenFiles_giveNoStream_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        const QByteArray wav = read(fixture("tone.wav"));
        const QByteArray ogg = read(fixture("tone.ogg"));
        QByteArray random(20000, Qt::Uninitialized);
        QRandomGenerator gen(42);
        for (char& c : random)
            c = char(gen.bounded(256));
        QTest::addRow("missing") << dir.path() + "/none.wav" << IAudioLibrary::kErrorFileOpen;
        QTest::addRow("folder") << dir.path() << IAudioLibrary::kErrorFileOpen;
        QTest::addRow("zero bytes") << file("empty.wav", {}) << IAudioLibrary::kErrorFormat;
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

    void truncatedAndMisnamedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plays");
        QTest::addRow("wav named .mp3") << file("really-a-wav.mp3", read(fixture("tone.wav"))) << true;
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
            QVERIFY(audio->streamFree(h));
        }
    }

    void staleAndZeroHandles_failHarmlessly_handlesNotReused()
    {
        const quint32 h = audio->streamCreateFile(fixture("tone.wav"), false, false);
        QVERIFY(audio->streamFree(h));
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
        QVERIFY(next > h);
        QVERIFY(audio->streamFree(next));
    }

    void cleanupTestCase() { audio.reset(); }
};

QTEST_GUILESS_MAIN(TestSdlAudio)
#include "TestSdlAudio.moc"
