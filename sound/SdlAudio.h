#pragma once

#include "sound/AudioLibrary.h"

#include <QByteArray>
#include <QHash>
#include <QTimer>

struct _Mix_Music;
struct Mix_Chunk;
struct SdlApi;

// IAudioLibrary over SDL2_mixer's music player, with its channels for the effects over it.
//
// A stream's loudness is the music's volume (Mix_VolumeMusic), set as the stream starts, and its
// rise the music's fade-in (Mix_FadeInMusic), which the mixer applies sample by sample on its own
// thread: the system's mixer is never touched. An effect is decoded whole into a chunk and played on
// a free channel at its chunk's volume; the music goes on beneath it.
//
// The output device is open only while a sound plays: it is opened before a stream or an effect is prepared and
// closed as soon as nothing plays, once control is back in the event loop, so that an idle program
// runs no audio thread and holds no stream at the sound server. The mixer's format is fixed (SDL
// converts to the device's), so a stream prepared for one opening of the device plays at its own
// speed on the next. A device that the server dropped (its sink went away) is opened anew, on what
// is then the default: at the next call (the status asked for every second) for the stream that
// plays, which starts again from its beginning, and before the next stream.
//
// Files are read whole into memory, and only regular files up to kMaxFileBytes: a pipe, a device or
// a huge file would block or never end.
//
// The library reports the end of a stream on its audio thread; that only raises a flag and posts
// to the GUI thread, where the stream is freed and the device closed.
class SdlAudio : public IAudioLibrary
{
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    // Finds the libraries' functions; nullptr when they cannot be loaded.
    using SdlApiLoader = const SdlApi* (*)();

    // The libraries are loaded by the first init() (or versionOk()), through load; by default
    // loadSdlApi() (sound/SdlApi.h). Without them init() fails with kErrorDriver.
    explicit SdlAudio(SdlApiLoader load = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool versionOk() const override;
    bool init(int frequency) override;
    int errorCode() const override;
    quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) override;
    bool channelPlay(quint32 handle) override;
    bool channelStop(quint32 handle) override;
    bool channelPause(quint32 handle, bool paused) override;
    bool channelSetLoudness(quint32 handle, int volume, int fadeInMs) override;
    bool playEffect(const QString& path, int volume) override;
    bool streamFree(quint32 handle) override;
    qint64 channelGetLength(quint32 handle) override;
    qint64 channelGetPosition(quint32 handle) override;
    double channelBytes2Seconds(quint32 handle, qint64 bytes) override;

private:
    struct Stream
    {
        _Mix_Music* music = nullptr;
        QByteArray data; // the file's bytes; the decoder reads from them while the stream lives
        bool loop = false;
        bool autoFree = false;
        int volume = 100; // percent
        int fadeInMs = 0;
    };
    // An effect that plays on a channel of the mixer.
    struct Effect
    {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    Stream* stream(quint32 handle);
    // Frees a finished self-freeing stream, and moves the one playing to a new device when its
    // device was lost; runs at the start of every call.
    void collectFinished();
    void ended(quint32 handle);
    // Whether the server dropped the open device, as when its sink went away.
    bool deviceLost() const;
    void playOnNewDevice();
    void release(quint32 handle);
    // Starts the stream's music as it is set to start: volume and rise.
    bool startMusic(const Stream& s, bool fade);
    // Frees the effects that have ended; with all, every effect, stopped first.
    void releaseEffects(bool all);
    // Stops the mixer's music; nothing plays afterwards.
    void halt();
    // An open device that still works, opened anew if it was closed or lost.
    bool openDevice();
    void closeDevice();
    void closeIfIdle();
    int bytesPerSecond() const;

    SdlApiLoader m_load;
    const SdlApi* m_sdl = nullptr; // set by a successful init()
    QHash<quint32, Stream> m_streams;
    QList<Effect> m_effects;
    quint32 m_nextHandle = 1;
    quint32 m_playing = 0; // the stream that the mixer plays, 0 for none
    bool m_initialised = false;
    bool m_deviceOpen = false;
    quint32 m_device = 0; // SDL's id of the mixer's device, 0 when it could not be told
    // Closes the device when nothing plays; started with no delay, so it runs once the current
    // call has returned to the event loop and a sound started right after a stop keeps the device.
    QTimer m_closeTimer;
    int m_frequency = 44100;
    int m_channels = 2;
    int m_sampleBytes = 2;
};
