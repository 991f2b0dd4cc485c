#include "sound/SdlAudio.h"

#include <QFile>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace {

// About 12 ms of sound a buffer: short enough for a prompt alarm, long enough to spare the CPU.
constexpr int kBufferFrames = 512;

thread_local int t_error = IAudioLibrary::kErrorInit;
std::atomic<bool> g_musicFinished{false};

// Runs on the library's audio thread: only note it.
void onMusicFinished()
{
    g_musicFinished.store(true);
}

bool fail(int code)
{
    t_error = code;
    return false;
}

} // namespace

SdlAudio::SdlAudio()
{
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(kIdleCloseMs);
    QObject::connect(&m_closeTimer, &QTimer::timeout, [this] { closeIdleDevice(); });
}

SdlAudio::~SdlAudio()
{
    if (!m_initialised)
        return;
    halt();
    Mix_HookMusicFinished(nullptr);
    for (const Stream& s : std::as_const(m_streams))
        Mix_FreeMusic(s.music);
    if (m_deviceOpen)
        Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::versionOk() const
{
    const SDL_version* v = Mix_Linked_Version();
    return v->major == 2 && v->minor >= 6;
}

bool SdlAudio::init(int frequency)
{
    if (m_initialised) {
        t_error = kOk;
        return true;
    }
    // SDL would otherwise take over SIGINT and SIGTERM, and the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(kErrorDriver);
    m_frequency = frequency;
    if (!openDevice()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(kErrorDevice);
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_HookMusicFinished(onMusicFinished);
    m_initialised = true;
    setIdle(true);
    t_error = kOk;
    return true;
}

int SdlAudio::errorCode() const
{
    return t_error;
}

bool SdlAudio::openDevice()
{
    if (m_deviceOpen)
        return true;
    if (Mix_OpenAudio(m_frequency, AUDIO_S16SYS, 2, kBufferFrames) != 0)
        return false;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&m_frequency, &format, &m_channels);
    m_sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
    m_deviceOpen = true;
    return true;
}

void SdlAudio::closeIdleDevice()
{
    if (m_deviceOpen && m_playing == 0) {
        Mix_CloseAudio();
        m_deviceOpen = false;
    }
}

void SdlAudio::setIdle(bool idle)
{
    if (idle) {
        if (m_deviceOpen)
            SDL_PauseAudio(1);
        m_closeTimer.start();
        return;
    }
    m_closeTimer.stop();
    SDL_PauseAudio(0);
}

int SdlAudio::bytesPerSecond() const
{
    return m_frequency * m_channels * m_sampleBytes;
}

void SdlAudio::collectFinished()
{
    if (!g_musicFinished.exchange(false) || m_playing == 0)
        return;
    if (Mix_PlayingMusic())
        return; // a newer stream has started since
    const quint32 finished = m_playing;
    m_playing = 0;
    setIdle(true);
    auto it = m_streams.find(finished);
    if (it != m_streams.end() && it->autoFree)
        release(finished);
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
    Mix_FreeMusic(it->music);
    m_streams.erase(it);
}

void SdlAudio::halt()
{
    // Halting calls the end hook; this is no end of the stream's own.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltMusic();
    Mix_HookMusicFinished(onMusicFinished);
    g_musicFinished.store(false);
    m_playing = 0;
    setIdle(true);
}

quint32 SdlAudio::streamCreateFile(const QString& path, bool loop, bool autoFree)
{
    if (!m_initialised) {
        fail(kErrorInit);
        return 0;
    }
    collectFinished();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(kErrorFileOpen);
        return 0;
    }
    Stream s;
    s.data = file.readAll();
    s.loop = loop;
    s.autoFree = autoFree;
    if (s.data.isEmpty()) {
        fail(kErrorFormat);
        return 0;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(s.data.constData(), int(s.data.size()));
    s.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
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
    if (m_playing == handle && Mix_PlayingMusic()) {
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
    if (Mix_PlayMusic(s->music, s->loop ? -1 : 1) != 0)
        return fail(kErrorFormat);
    m_playing = handle;
    setIdle(false);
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
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }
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
    const double seconds = Mix_MusicDuration(s->music);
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
        seconds = Mix_GetMusicPosition(s->music);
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
