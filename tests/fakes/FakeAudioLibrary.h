/*
 * Stands in for the audio library in tests: it keeps streams in a hash by handle and changes their
 * state without playing anything. Calls that take a handle go through op(), which logs the call,
 * checks initialisation and the handle, then runs a small lambda on the stream. The outcome lands
 * in error, which errorCode() reads back, so a later call overwrites an earlier code. Tests steer
 * it through the public fields and end a stream with finish().
 */
#pragma once

#include "sound/AudioLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

// The audio library's contract without sound: streams that exist until freed, lengths and positions
// set by the test, and a record of every call. Until an initialisation succeeds every call fails
// with kErrorInit. Bytes are counted at 44100 Hz, 16-bit stereo.
class FakeAudioLibrary : public IAudioLibrary
{
public:
    static constexpr qint64 kBytesPerSecond = 44100 * 4;

    struct Stream
    {
        QString path;
        bool loop = false;
        bool autoFree = false;
        bool playing = false;
        qint64 length = 10 * kBytesPerSecond;
        qint64 position = 0;
        int volume = 100; // percent
        int fadeInMs = 0;
    };
    struct Effect
    {
        QString path;
        int volume = 0;
    };

    bool version = true;
    bool initWorks = true;
    bool playWorks = true; // false: the decoder refuses to start any stream
    int initFailCode = kErrorDevice;
    int error = kErrorInit;
    int initCount = 0;
    bool initialised = false;
    QHash<quint32, Stream> streams;
    QList<Effect> effects; // every effect played, in order
    // Starts at 1 because streamCreateFile() returns 0 for failure.
    quint32 nextHandle = 1;
    QStringList calls;

    bool versionOk() const override { return version; }
    bool init(int) override
    {
        ++initCount;
        calls << QStringLiteral("init");
        error = initWorks ? kOk : initFailCode;
        // A later init() that fails still sets error but does not undo an earlier success.
        initialised = initialised || initWorks;
        return initWorks;
    }
    int errorCode() const override { return error; }
    quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) override
    {
        calls << QStringLiteral("create %1 %2").arg(QFileInfo(path).fileName()).arg(loop ? "loop" : "once");
        if (!initialised)
            return fail(kErrorInit), 0;
        // The library reads the file before it plays: one that cannot be opened is refused.
        if (QFile file(path); !file.open(QIODevice::ReadOnly))
            return fail(kErrorFileOpen), 0;
        const quint32 handle = nextHandle++;
        streams.insert(handle, {path, loop, autoFree});
        error = kOk;
        return handle;
    }
    bool channelPlay(quint32 h) override
    {
        // op() has already set error to kOk when playWorks is false, so fail() must come after it.
        // With an unknown handle the && stops first and kErrorHandle stays.
        return op(QStringLiteral("play"), h, [&](Stream& s) { s.playing = playWorks; }) &&
               (playWorks || fail(kErrorFormat));
    }
    bool channelStop(quint32 h) override
    {
        return op(QStringLiteral("stop"), h, [&](Stream& s) { s.playing = false; });
    }
    bool channelPause(quint32 h, bool paused) override
    {
        return op(paused ? QStringLiteral("pause") : QStringLiteral("resume"), h,
                  [&](Stream& s) { s.playing = !paused; });
    }
    bool channelSetLoudness(quint32 h, int volume, int fadeInMs) override
    {
        return op(QStringLiteral("loudness"), h, [&](Stream& s) {
            s.volume = volume;
            s.fadeInMs = fadeInMs;
        });
    }
    bool playEffect(const QString& path, int volume) override
    {
        calls << QStringLiteral("effect %1 %2").arg(QFileInfo(path).fileName()).arg(volume);
        if (!initialised)
            return fail(kErrorInit);
        if (QFile file(path); !file.open(QIODevice::ReadOnly))
            return fail(kErrorFileOpen);
        effects.append({path, volume});
        error = kOk;
        return true;
    }
    bool streamFree(quint32 h) override
    {
        // The empty lambda is there for op()'s log entry and checks. The removal below runs
        // whatever they say, and freeing the same handle again gives kErrorHandle.
        const bool ok = op(QStringLiteral("free"), h, [](Stream&) {});
        streams.remove(h);
        return ok;
    }
    qint64 channelGetLength(quint32 h) override
    {
        // Stays -1 when op() refuses, since the lambda then never runs.
        qint64 v = -1;
        op(QStringLiteral("length"), h, [&](Stream& s) { v = s.length; });
        return v;
    }
    qint64 channelGetPosition(quint32 h) override
    {
        qint64 v = -1;
        op(QStringLiteral("position"), h, [&](Stream& s) { v = s.position; });
        return v;
    }
    double channelBytes2Seconds(quint32 h, qint64 bytes) override
    {
        double v = -1;
        // 352800 bytes / 176400 per second = 2.0 s. The stream itself is not consulted, but its
        // handle must still exist.
        op(QStringLiteral("seconds"), h, [&](Stream&) { v = double(bytes) / kBytesPerSecond; });
        return v;
    }

    // The stream ends on its own: a self-freeing one is gone.
    void finish(quint32 h)
    {
        // value() yields a default Stream for an unknown handle, whose autoFree is false. The
        // contains() check then keeps operator[] from inserting a stream that was never created.
        if (streams.value(h).autoFree)
            streams.remove(h);
        else if (streams.contains(h))
            streams[h].playing = false;
    }

private:
    bool fail(int code)
    {
        error = code;
        return false;
    }
    template <typename F> bool op(const QString& name, quint32 h, F f)
    {
        // Logged before the checks, so refused calls show up in calls too, as "play 1" for handle
        // 1.
        calls << QStringLiteral("%1 %2").arg(name).arg(h);
        if (!initialised)
            return fail(kErrorInit);
        auto it = streams.find(h);
        if (it == streams.end())
            return fail(kErrorHandle);
        f(*it);
        error = kOk;
        return true;
    }
};
