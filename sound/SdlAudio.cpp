#include "sound/SdlAudio.h"

#include "sound/SdlApi.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cmath>

namespace {

// About 12 ms of sound a buffer: short enough for a prompt alarm, long enough to spare the CPU.
constexpr int kBufferFrames = 512;
// SDL numbers the devices opened by SDL_OpenAudioDevice from 2 on; the mixer opens the only one.
constexpr SDL_AudioDeviceID kFirstDeviceId = 2;
constexpr SDL_AudioDeviceID kLastDeviceId = 32;

thread_local int t_error = IAudioLibrary::kErrorInit;
std::atomic<bool> g_musicFinished{false};
std::atomic<bool> g_effectFinished{false};
// The timer that closes the device of the instance whose music plays; the mixer is one per process.
std::atomic<QTimer*> g_closeTimer{nullptr};

// Runs on the library's audio thread, with the device locked: only note it, and let the GUI thread
// free the stream and close the device.
void onMusicFinished()
{
    g_musicFinished.store(true);
    if (QTimer* timer = g_closeTimer.load())
        QMetaObject::invokeMethod(timer, "start", Qt::QueuedConnection);
}

// The same for an effect's channel.
void onChannelFinished(int)
{
    g_effectFinished.store(true);
    if (QTimer* timer = g_closeTimer.load())
        QMetaObject::invokeMethod(timer, "start", Qt::QueuedConnection);
}

// The mixer's volume for a percentage.
int mixerVolume(int percent)
{
    return (qBound(0, percent, 100) * MIX_MAX_VOLUME + 50) / 100;
}

bool fail(int code)
{
    t_error = code;
    return false;
}

// Reads a sound file whole; kOk, or the error code of a file that is refused.
int readSoundFile(const QString& path, QByteArray& data)
{
    // Only a regular file ends, and opening it never waits for a writer as a pipe's would.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > SdlAudio::kMaxFileBytes)
        return IAudioLibrary::kErrorFileOpen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IAudioLibrary::kErrorFileOpen;
    data = file.read(SdlAudio::kMaxFileBytes + 1);
    if (data.size() > SdlAudio::kMaxFileBytes) // it grew since
        return IAudioLibrary::kErrorFileOpen;
    return data.isEmpty() ? IAudioLibrary::kErrorFormat : IAudioLibrary::kOk;
}

// The mixer does not tell which device it opened; it is the one that plays.
SDL_AudioDeviceID findMixerDevice(const SdlApi& sdl)
{
    for (SDL_AudioDeviceID id = kFirstDeviceId; id <= kLastDeviceId; ++id)
        if (sdl.SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING)
            return id;
    return 0;
}

} // namespace

SdlAudio::SdlAudio(SdlApiLoader load) : m_load(load ? load : loadSdlApi)
{
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(0);
    QObject::connect(&m_closeTimer, &QTimer::timeout, [this] { closeIfIdle(); });
}

SdlAudio::~SdlAudio()
{
    if (!m_initialised)
        return;
    halt();
    m_sdl->Mix_HookMusicFinished(nullptr);
    m_sdl->Mix_ChannelFinished(nullptr);
    releaseEffects(true);
    QTimer* mine = &m_closeTimer;
    g_closeTimer.compare_exchange_strong(mine, nullptr);
    for (const Stream& s : std::as_const(m_streams))
        m_sdl->Mix_FreeMusic(s.music);
    m_initialised = false;
    closeDevice();
    m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::versionOk() const
{
    // Without the library there is no version to judge; starting audio reports that it is missing.
    const SdlApi* sdl = m_load();
    if (!sdl)
        return true;
    const SDL_version* v = sdl->Mix_Linked_Version();
    return v->major == 2 && v->minor >= 6;
}

bool SdlAudio::init(int frequency)
{
    if (m_initialised) {
        t_error = kOk;
        return true;
    }
    m_sdl = m_load();
    if (!m_sdl)
        return fail(kErrorDriver);
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would no longer end on them.
    m_sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m_sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(kErrorDriver);
    m_frequency = frequency;
    // Whether there is a device to play on at all; it is closed again until a sound is due.
    if (!openDevice()) {
        m_sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(kErrorDevice);
    }
    m_sdl->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    g_closeTimer.store(&m_closeTimer);
    m_sdl->Mix_HookMusicFinished(onMusicFinished);
    m_sdl->Mix_ChannelFinished(onChannelFinished);
    m_initialised = true;
    m_closeTimer.start();
    t_error = kOk;
    return true;
}

int SdlAudio::errorCode() const
{
    return t_error;
}

bool SdlAudio::openDevice()
{
    if (deviceLost())
        closeDevice(); // its sink is gone, and whatever it would play is heard nowhere
    if (m_deviceOpen)
        return true;
    // No change of format allowed: streams already prepared were prepared for this one.
    if (m_sdl->Mix_OpenAudioDevice(m_frequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0)
        return false;
    Uint16 format = AUDIO_S16SYS;
    m_sdl->Mix_QuerySpec(&m_frequency, &format, &m_channels);
    m_sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    m_device = findMixerDevice(*m_sdl);
    m_deviceOpen = true;
    return true;
}

void SdlAudio::closeDevice()
{
    if (!m_deviceOpen)
        return;
    // Closing halts the music, which would call the end hook; nothing ends of its own here.
    releaseEffects(true);
    m_sdl->Mix_HookMusicFinished(nullptr);
    m_sdl->Mix_CloseAudio();
    g_musicFinished.store(false);
    if (m_initialised)
        m_sdl->Mix_HookMusicFinished(onMusicFinished);
    m_deviceOpen = false;
    m_device = 0;
}

void SdlAudio::closeIfIdle()
{
    collectFinished();
    if (m_playing == 0 && m_effects.isEmpty())
        closeDevice();
}

void SdlAudio::releaseEffects(bool all)
{
    if (m_effects.isEmpty())
        return;
    if (all)
        m_sdl->Mix_HaltChannel(-1);
    for (qsizetype i = m_effects.size() - 1; i >= 0; --i) {
        const Effect& effect = m_effects.at(i);
        if (!all && m_sdl->Mix_Playing(effect.channel))
            continue;
        m_sdl->Mix_FreeChunk(effect.chunk);
        m_effects.removeAt(i);
    }
}

int SdlAudio::bytesPerSecond() const
{
    return m_frequency * m_channels * m_sampleBytes;
}

void SdlAudio::collectFinished()
{
    if (m_playing != 0 && deviceLost())
        playOnNewDevice();
    if (g_effectFinished.exchange(false))
        releaseEffects(false);
    if (!g_musicFinished.exchange(false) || m_playing == 0)
        return;
    if (m_sdl->Mix_PlayingMusic())
        return; // a newer stream has started since
    ended(m_playing);
}

void SdlAudio::ended(quint32 handle)
{
    m_playing = 0;
    m_closeTimer.start();
    auto it = m_streams.find(handle);
    if (it != m_streams.end() && it->autoFree)
        release(handle);
}

bool SdlAudio::deviceLost() const
{
    return m_deviceOpen && m_device != 0 && m_sdl->SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED;
}

void SdlAudio::playOnNewDevice()
{
    // Its sink went away: the sound starts again on what is the default now, or it has ended.
    const quint32 handle = m_playing;
    closeDevice();
    const auto it = m_streams.constFind(handle);
    if (it != m_streams.cend() && openDevice() && startMusic(*it, false))
        return;
    ended(handle);
}

SdlAudio::Stream* SdlAudio::stream(quint32 handle)
{
    if (!m_initialised) {
        fail(kErrorInit);
        return nullptr;
    }
    collectFinished();
    auto it = m_streams.find(handle);
    if (it == m_streams.end()) {
        fail(kErrorHandle);
        return nullptr;
    }
    return &*it;
}

void SdlAudio::release(quint32 handle)
{
    auto it = m_streams.find(handle);
    if (it == m_streams.end())
        return;
    if (m_playing == handle)
        halt();
    m_sdl->Mix_FreeMusic(it->music);
    m_streams.erase(it);
}

void SdlAudio::halt()
{
    // Halting calls the end hook; this is no end of the stream's own.
    m_sdl->Mix_HookMusicFinished(nullptr);
    m_sdl->Mix_HaltMusic();
    m_sdl->Mix_HookMusicFinished(onMusicFinished);
    g_musicFinished.store(false);
    m_playing = 0;
    m_closeTimer.start();
}

quint32 SdlAudio::streamCreateFile(const QString& path, bool loop, bool autoFree)
{
    if (!m_initialised) {
        fail(kErrorInit);
        return 0;
    }
    collectFinished();
    Stream s;
    s.loop = loop;
    s.autoFree = autoFree;
    if (const int code = readSoundFile(path, s.data); code != kOk) {
        fail(code);
        return 0;
    }
    const bool opened = openDevice();
    if (m_playing == 0)
        m_closeTimer.start(); // unless it is played right away
    if (!opened) {
        fail(kErrorDevice);
        return 0;
    }
    SDL_RWops* rw = m_sdl->SDL_RWFromConstMem(s.data.constData(), int(s.data.size()));
    s.music = rw ? m_sdl->Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!s.music) {
        fail(kErrorFormat);
        return 0;
    }
    quint32 handle = m_nextHandle++;
    if (m_nextHandle == 0)
        m_nextHandle = 1;
    m_streams.insert(handle, std::move(s));
    t_error = kOk;
    return handle;
}

bool SdlAudio::channelPlay(quint32 handle)
{
    Stream* s = stream(handle);
    if (!s)
        return false;
    if (m_playing == handle && m_sdl->Mix_PlayingMusic()) {
        t_error = kOk;
        return true;
    }
    if (m_playing != 0) {
        // One sound at a time: the one playing ends, and frees itself if it is made to.
        const quint32 previous = m_playing;
        halt();
        if (previous != handle && m_streams.value(previous).autoFree)
            release(previous);
        s = &m_streams.find(handle).value();
    }
    if (!openDevice())
        return fail(kErrorDevice);
    if (!startMusic(*s, true))
        return fail(kErrorFormat);
    m_sdl->Mix_ResumeMusic(); // a sound held before does not hold the new one
    m_playing = handle;
    m_closeTimer.stop();
    t_error = kOk;
    return true;
}

bool SdlAudio::channelStop(quint32 handle)
{
    Stream* s = stream(handle);
    if (!s)
        return false;
    if (s->autoFree)
        release(handle);
    else if (m_playing == handle)
        halt();
    t_error = kOk;
    return true;
}

bool SdlAudio::channelPause(quint32 handle, bool paused)
{
    if (!stream(handle))
        return false;
    if (m_playing == handle) {
        if (paused)
            m_sdl->Mix_PauseMusic();
        else
            m_sdl->Mix_ResumeMusic();
    }
    t_error = kOk;
    return true;
}

bool SdlAudio::startMusic(const Stream& s, bool fade)
{
    // The music's volume is the mixer's one setting for every stream: each start sets its own.
    m_sdl->Mix_VolumeMusic(mixerVolume(s.volume));
    const int loops = s.loop ? -1 : 1;
    if (fade && s.fadeInMs > 0)
        return m_sdl->Mix_FadeInMusic(s.music, loops, s.fadeInMs) == 0;
    return m_sdl->Mix_PlayMusic(s.music, loops) == 0;
}

bool SdlAudio::channelSetLoudness(quint32 handle, int volume, int fadeInMs)
{
    Stream* s = stream(handle);
    if (!s)
        return false;
    s->volume = qBound(0, volume, 100);
    s->fadeInMs = qMax(0, fadeInMs);
    if (m_playing == handle)
        m_sdl->Mix_VolumeMusic(mixerVolume(s->volume));
    t_error = kOk;
    return true;
}

bool SdlAudio::playEffect(const QString& path, int volume)
{
    if (!m_initialised)
        return fail(kErrorInit);
    collectFinished();
    QByteArray data;
    if (const int code = readSoundFile(path, data); code != kOk)
        return fail(code);
    const bool opened = openDevice();
    if (m_playing == 0 && m_effects.isEmpty())
        m_closeTimer.start(); // unless it is played right away
    if (!opened)
        return fail(kErrorDevice);
    SDL_RWops* rw = m_sdl->SDL_RWFromConstMem(data.constData(), int(data.size()));
    Mix_Chunk* chunk = rw ? m_sdl->Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk)
        return fail(kErrorFormat);
    m_sdl->Mix_VolumeChunk(chunk, mixerVolume(volume));
    const int channel = m_sdl->Mix_PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) {
        m_sdl->Mix_FreeChunk(chunk);
        return fail(kErrorDevice);
    }
    m_effects.append({channel, chunk});
    m_closeTimer.stop();
    t_error = kOk;
    return true;
}

bool SdlAudio::streamFree(quint32 handle)
{
    if (!stream(handle))
        return false;
    release(handle);
    t_error = kOk;
    return true;
}

qint64 SdlAudio::channelGetLength(quint32 handle)
{
    Stream* s = stream(handle);
    if (!s)
        return -1;
    const double seconds = m_sdl->Mix_MusicDuration(s->music);
    if (seconds < 0) {
        fail(kErrorFormat);
        return -1;
    }
    t_error = kOk;
    const qint64 frames = std::llround(seconds * m_frequency);
    return frames * m_channels * m_sampleBytes;
}

qint64 SdlAudio::channelGetPosition(quint32 handle)
{
    Stream* s = stream(handle);
    if (!s)
        return -1;
    double seconds = 0;
    if (m_playing == handle) {
        seconds = m_sdl->Mix_GetMusicPosition(s->music);
        if (seconds < 0) {
            fail(kErrorFormat);
            return -1;
        }
    }
    t_error = kOk;
    const qint64 frames = std::llround(seconds * m_frequency);
    return frames * m_channels * m_sampleBytes;
}

double SdlAudio::channelBytes2Seconds(quint32 handle, qint64 bytes)
{
    if (!stream(handle))
        return -1;
    t_error = kOk;
    return double(bytes) / bytesPerSecond();
}
