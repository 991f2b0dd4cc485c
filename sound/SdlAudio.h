#pragma once

#include "sound/AudioLibrary.h"

#include <QByteArray>
#include <QHash>
#include <QTimer>

#include <atomic>

struct _Mix_Music;

// IAudioLibrary over SDL2_mixer's music player. While nothing plays the output device is paused, and
// after kIdleCloseMs it is closed, so that an idle program costs no CPU and holds no device; it is
// opened again when a stream starts.
//
// The library reports the end of a stream on its audio thread; that only raises a flag, and the
// stream is freed on the GUI thread at the next call.
class SdlAudio : public IAudioLibrary
{
public:
    static constexpr int kIdleCloseMs = 2000;

    SdlAudio();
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
    };

    Stream* stream(quint32 handle);
    // Frees a finished self-freeing stream; runs at the start of every call.
    void collectFinished();
    void release(quint32 handle);
    // Stops the mixer's music; nothing plays afterwards.
    void halt();
    void setIdle(bool idle);
    bool openDevice();
    void closeIdleDevice();
    int bytesPerSecond() const;

    QHash<quint32, Stream> m_streams;
    quint32 m_nextHandle = 1;
    quint32 m_playing = 0; // the stream that the mixer plays, 0 for none
    bool m_initialised = false;
    bool m_deviceOpen = false;
    QTimer m_closeTimer;
    int m_frequency = 44100;
    int m_channels = 2;
    int m_sampleBytes = 2;
};
