#include "fakes/FakeAudioLibrary.h"
#include "fakes/Files.h"
#include "sound/SdlAudio.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundStage.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

constexpr int kRate = 44100;

// The player's boxes, answered by nobody: none is expected here.
class QuietHost : public ISoundHost
{
public:
    void showAudioError(const QString&) override {}
    void showVersionErrorAndQuit(const QString&) override {}
};

// A 16-bit stereo WAV of a steady sine at kRate, amplitude of full scale.
QByteArray sineWav(double seconds, double frequency, double amplitude)
{
    const int frames = int(seconds * kRate);
    QByteArray data(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const auto sample = qint16(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / kRate)));
        qToLittleEndian(sample, data.data() + 4 * i);
        qToLittleEndian(sample, data.data() + 4 * i + 2);
    }
    QByteArray wav("RIFF");
    const auto u32 = [&wav](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&wav](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + quint32(data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(quint32(data.size()));
    return wav + data;
}

// What the disk driver wrote, as samples of both channels, from the first one that is not silent.
QList<qint16> heard(const QByteArray& raw)
{
    QList<qint16> samples;
    const qsizetype count = raw.size() / 2;
    qsizetype first = 0;
    while (first < count && qFromLittleEndian<qint16>(raw.constData() + 2 * first) == 0)
        ++first;
    for (qsizetype i = first; i < count; ++i)
        samples << qFromLittleEndian<qint16>(raw.constData() + 2 * i);
    return samples;
}

// The root mean square of the samples between two moments, in seconds from the first sound.
double rms(const QList<qint16>& samples, double from, double to)
{
    const qsizetype begin = qsizetype(from * kRate) * 2;
    const qsizetype end = qMin(samples.size(), qsizetype(to * kRate) * 2);
    if (end <= begin)
        return -1;
    double sum = 0;
    for (qsizetype i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin));
}

} // namespace

// The alarm's own loudness and the warning over what plays: through the player on the fake audio
// library, and on the real SDL2_mixer through SDL's disk driver, whose file holds what would have
// been heard (this test runs with SDL_AUDIODRIVER=disk).
class TestAlarmSound : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString tone; // a loud steady tone
    QString beep; // a short higher one
    std::unique_ptr<SdlAudio> sdl;
    int outputs = 0;

    // Makes the disk driver write to a new file from its next opening on; returns that file.
    QString newOutput()
    {
        const QString file = dir.filePath(QStringLiteral("out-%1.raw").arg(++outputs));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        return file;
    }
    // Lets the facade close the device, which ends the driver's file.
    void closeDevice()
    {
        QTest::qWait(100);
        QCoreApplication::processEvents();
    }
    // Plays tone looping on the real library for seconds, with its loudness; what was heard.
    QList<qint16> playFor(int volume, int fadeInMs, int ms)
    {
        const QString file = newOutput();
        const quint32 h = sdl->streamCreateFile(tone, true, true);
        if (h == 0 || !sdl->channelSetLoudness(h, volume, fadeInMs) || !sdl->channelPlay(h))
            return {};
        QTest::qWait(ms);
        sdl->channelStop(h);
        closeDevice();
        return heard(readFile(file));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
        tone = dir.filePath(QStringLiteral("tone.wav"));
        beep = dir.filePath(QStringLiteral("beep.wav"));
        QVERIFY(writeFile(tone, sineWav(1.0, 441, 0.5)));
        QVERIFY(writeFile(beep, sineWav(0.4, 882, 0.5)));
        newOutput();
        sdl = std::make_unique<SdlAudio>();
        QVERIFY(sdl->init(kRate));
        closeDevice();
    }
    void cleanupTestCase() { sdl.reset(); }

    // Loudness on the stream: no call for a sound at its own loudness; before the start for the
    // alarm's, so that its rise begins with it.
    void player_setsTheAlarmStreamsLoudnessBeforeItStarts()
    {
        FakeAudioLibrary audio;
        QuietHost host;
        SoundPlayer player(audio, host);
        player.InitAudio();
        QVERIFY(writeFile(dir.filePath(QStringLiteral("a.wav")), "x"));
        player.playOpeningSound(dir.filePath(QStringLiteral("a.wav")), true);
        QVERIFY(!audio.calls.join(QLatin1Char(' ')).contains(QStringLiteral("loudness")));
        audio.calls.clear();
        player.playAlarm(dir.filePath(QStringLiteral("a.wav")), true, true, {35, 4000});
        const quint32 h = player.channels().sound_alarm;
        QCOMPARE(audio.calls.filter(QStringLiteral(" %1").arg(h)).mid(0, 2),
                 (QStringList{QStringLiteral("loudness %1").arg(h), QStringLiteral("play %1").arg(h)}));
        QCOMPARE(audio.streams[h].volume, 35);
        QCOMPARE(audio.streams[h].fadeInMs, 4000);
    }

    // Silenced by its time: its sound ends, it still waits to be acknowledged; the alarm it had
    // silenced sounds again, and its own does not come back when that one is acknowledged.
    void player_silencedAlarm_waitsWithoutASound()
    {
        FakeAudioLibrary audio;
        QuietHost host;
        SoundStage stage;
        SoundPlayer first(audio, host, &stage);
        SoundPlayer second(audio, host, &stage);
        first.InitAudio();
        const QString file = dir.filePath(QStringLiteral("a.wav"));
        QVERIFY(writeFile(file, "x"));
        first.playAlarm(file, true, true, {60, 0});
        second.playAlarm(file, true, true, {});
        QCOMPARE(audio.streams.size(), 1); // the later one sounds
        second.silenceAlarm();
        QVERIFY(second.alarmWaiting());
        QCOMPARE(audio.streams.size(), 1); // the earlier one again, at its own volume
        QCOMPARE(audio.streams.begin()->volume, 60);
        QVERIFY(audio.streams.begin()->playing);
        second.silenceAlarm(); // once is all
        QCOMPARE(audio.streams.size(), 1);
        first.silenceAlarm();
        QVERIFY(audio.streams.isEmpty());
        QVERIFY(first.alarmWaiting());
        second.alarmAcknowledged();
        QVERIFY(audio.streams.isEmpty());
        first.alarmAcknowledged();
        QVERIFY(!first.alarmWaiting());
        QVERIFY(audio.streams.isEmpty());
    }

    // Over the background sound, which plays on; not over another timer's alarm.
    void player_warning_overTheBackground_notOverAnAlarm()
    {
        FakeAudioLibrary audio;
        QuietHost host;
        SoundStage stage;
        SoundPlayer mine(audio, host, &stage);
        SoundPlayer other(audio, host, &stage);
        mine.InitAudio();
        const QString back = dir.filePath(QStringLiteral("back.wav"));
        QVERIFY(writeFile(back, "x"));
        mine.playOpeningSound(back, true);
        const quint32 background = mine.channels().sound_back;
        mine.playWarning(beep, 45);
        QCOMPARE(audio.effects.size(), 1);
        QCOMPARE(audio.effects[0].path, beep);
        QCOMPARE(audio.effects[0].volume, 45);
        QVERIFY(audio.streams.value(background).playing);
        mine.playWarning(dir.filePath(QStringLiteral("none.wav")), 45);
        QCOMPARE(audio.effects.size(), 1);
        other.playAlarm(back, true, true, {});
        mine.playWarning(beep, 45);
        QCOMPARE(audio.effects.size(), 1);
        other.playWarning(beep, 100); // its own alarm is no other's
        QCOMPARE(audio.effects.size(), 2);
    }

    // With a rise of two seconds, the first half-second is much quieter than the third second.
    void sdl_fadeIn_risesFromSilence()
    {
        const QList<qint16> faded = playFor(100, 2000, 3300);
        const double start = rms(faded, 0.0, 0.5);
        const double third = rms(faded, 2.2, 3.0);
        QVERIFY2(start >= 0 && third > 0, qPrintable(QStringLiteral("%1 samples").arg(faded.size())));
        QVERIFY2(start < 0.3 * third, qPrintable(QStringLiteral("%1 against %2").arg(start).arg(third)));
        // The tone's own level at the end: nothing beyond the rise was taken away.
        QVERIFY2(third > 0.9 * 0.5 * 32767 / std::sqrt(2.0), qPrintable(QString::number(third)));
    }

    void sdl_volume_isTheStreamsOwn_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addRow("half") << 50;
        QTest::addRow("a fifth") << 20;
        QTest::addRow("silent") << 0;
    }
    void sdl_volume_isTheStreamsOwn()
    {
        QFETCH(int, volume);
        const double full = rms(playFor(100, 0, 700), 0.1, 0.5);
        // A sound at volume 0 is all silence: measured from where the full one began.
        const QString file = newOutput();
        const quint32 h = sdl->streamCreateFile(tone, true, true);
        QVERIFY(sdl->channelSetLoudness(h, volume, 0));
        QVERIFY(sdl->channelPlay(h));
        QTest::qWait(700);
        sdl->channelStop(h);
        closeDevice();
        const QByteArray raw = readFile(file);
        QVERIFY(raw.size() > kRate * 4 / 4);
        QList<qint16> all;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            all << qFromLittleEndian<qint16>(raw.constData() + i);
        double peak = 0;
        for (qint16 s : all)
            peak = qMax(peak, double(qAbs(s)));
        const double expected = 0.5 * 32767 * volume / 100.0;
        QVERIFY2(qAbs(peak - expected) <= 0.05 * 0.5 * 32767,
                 qPrintable(QStringLiteral("peak %1, expected %2 (full rms %3)").arg(peak).arg(expected).arg(full)));
        // The next sound starts at its own loudness again.
        const double after = rms(playFor(100, 0, 700), 0.1, 0.5);
        QVERIFY2(qAbs(after - full) < 0.05 * full, qPrintable(QStringLiteral("%1 against %2").arg(after).arg(full)));
    }

    // The warning sounds on a channel of its own: the stream beneath it goes on, as loud as before.
    void sdl_effect_overTheStream_whichGoesOn()
    {
        const QString file = newOutput();
        const quint32 h = sdl->streamCreateFile(tone, true, true);
        QVERIFY(sdl->channelSetLoudness(h, 20, 0));
        QVERIFY(sdl->channelPlay(h));
        QTest::qWait(1000);
        QVERIFY(sdl->playEffect(beep, 100));
        QTest::qWait(1200);
        const qint64 position = sdl->channelGetPosition(h);
        QVERIFY(position > 0);
        QTRY_VERIFY(sdl->channelGetPosition(h) != position); // still playing
        QVERIFY(sdl->channelStop(h));
        closeDevice();
        const QList<qint16> samples = heard(readFile(file));
        const double before = rms(samples, 0.2, 0.8);
        const double during = rms(samples, 1.15, 1.3);
        const double after = rms(samples, 1.8, 2.1);
        QVERIFY2(before > 0 && during > 2 * before,
                 qPrintable(QStringLiteral("before %1, during %2").arg(before).arg(during)));
        QVERIFY2(qAbs(after - before) < 0.1 * before,
                 qPrintable(QStringLiteral("before %1, after %2").arg(before).arg(after)));
    }

    void sdl_effect_thatCannotBeRead_fails()
    {
        QVERIFY(!sdl->playEffect(dir.filePath(QStringLiteral("none.wav")), 100));
        QCOMPARE(sdl->errorCode(), IAudioLibrary::kErrorFileOpen);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("junk.wav")), QByteArray(3000, 'j')));
        QVERIFY(!sdl->playEffect(dir.filePath(QStringLiteral("junk.wav")), 100));
        QCOMPARE(sdl->errorCode(), IAudioLibrary::kErrorFormat);
    }
};

QTEST_GUILESS_MAIN(TestAlarmSound)
#include "TestAlarmSound.moc"
