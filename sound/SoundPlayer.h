#pragma once

#include "common/AlarmLoudness.h"
#include "sound/AudioLibrary.h"
#include "sound/Channels.h"
#include "sound/SoundHost.h"

class SoundStage;

// One timer's sounds: audio start-up, the one operation that plays a sound, stopping, and the
// playback status. GUI thread only.
class SoundPlayer
{
public:
    static constexpr int kFrequency = 44100;

    // stage, when given, is shared with the other timers' players (see SoundStage).
    SoundPlayer(IAudioLibrary& audio, ISoundHost& host, SoundStage* stage = nullptr);
    ~SoundPlayer();
    // Its stage knows it by its address.
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens audio output. A library of the wrong version ends the program after a message; a device
    // that cannot be opened is reported and the program goes on without sound, retrying at the next
    // sound. A failure is reported once, not again at each retry that fails, until audio has started;
    // with a stage, once for every timer together.
    void InitAudio();
    // Stops and frees the channels of the four fields, unless the last library call failed, and
    // sets the fields to 0.
    void StopSound();
    // Stops sounds of the system's simple sound interface; true when that reports success.
    bool StopSystemSound();
    // "Playing[position/length]", or empty for 0, a freed channel or a length of 0.
    QString GetPlayStatus(quint32 channel);
    // The status of the channel created last: what the status bar shows.
    QString playStatus() { return GetPlayStatus(m_channels.sound_handle); }
    void ShowAudioError(const QString& text);

    // Ends whatever plays and starts file, looping when loop or alarm is set. An alarm waits to be
    // acknowledged (alarmAcknowledged()): another timer's alarm that begins silences it, and it sounds
    // again when that one is acknowledged. Returns the channel playing, or 0 when nothing plays: the
    // file does not exist (without alarm nothing at all changes then), or the library refused the
    // file or could not start it. loudness is the stream's own: its volume and rise.
    quint32 PlaySoundFile(const QString& file, bool loop, bool alarm, AlarmLoudness loudness = {});
    // The countdown's opening sound (the start sound once, or the background sound looping) and its
    // alarm, kept in their channel fields.
    void playOpeningSound(const QString& file, bool background);
    void playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness = {});
    // The waiting alarm was acknowledged: its sound stops (a sound that took over from it meanwhile
    // plays on).
    void alarmAcknowledged();
    // The alarm's sound ends before it is acknowledged, its time being up: a waiting alarm waits on
    // in silence and sounds no more, even when another timer's alarm that silenced it ends.
    void silenceAlarm();
    // The warning before the end: file once at volume percent, over what plays, which goes on.
    // Nothing when the file does not exist or another timer's alarm has the loudspeaker.
    void playWarning(const QString& file, int volume);
    // Holds the sound that plays (sound_handle) or lets it go on.
    void PauseSound(bool paused);

    bool alarmWaiting() const { return m_alarmWaiting; }
    const TChannels& channels() const { return m_channels; }

private:
    // Starts audio before a sound when it has not started, or failed to.
    void startAudioIfStopped();

    // The audio library as this player calls it: the same library, every call passed on, with the
    // error of this player's own last call kept. The library's error code is the last call's of the
    // whole program, so another timer's failure would otherwise stop this one from freeing its sounds.
    class OwnCalls : public IAudioLibrary
    {
    public:
        explicit OwnCalls(IAudioLibrary& audio) : m_audio(audio) {}
        bool versionOk() const override { return m_audio.versionOk(); }
        bool init(int frequency) override { return note(m_audio.init(frequency)); }
        // The error of this player's last call; before its first, the library's.
        int errorCode() const override { return m_called ? m_error : m_audio.errorCode(); }
        // The library's own, whoever called last: whether it has started is the program's.
        int libraryError() const { return m_audio.errorCode(); }
        quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) override
        {
            return note(m_audio.streamCreateFile(path, loop, autoFree));
        }
        bool channelPlay(quint32 handle) override { return note(m_audio.channelPlay(handle)); }
        bool channelStop(quint32 handle) override { return note(m_audio.channelStop(handle)); }
        bool streamFree(quint32 handle) override { return note(m_audio.streamFree(handle)); }
        bool channelPause(quint32 handle, bool paused) override { return note(m_audio.channelPause(handle, paused)); }
        bool channelSetLoudness(quint32 handle, int volume, int fadeInMs) override
        {
            return note(m_audio.channelSetLoudness(handle, volume, fadeInMs));
        }
        bool playEffect(const QString& path, int volume) override { return note(m_audio.playEffect(path, volume)); }
        qint64 channelGetLength(quint32 handle) override { return note(m_audio.channelGetLength(handle)); }
        qint64 channelGetPosition(quint32 handle) override { return note(m_audio.channelGetPosition(handle)); }
        double channelBytes2Seconds(quint32 handle, qint64 bytes) override
        {
            return note(m_audio.channelBytes2Seconds(handle, bytes));
        }

    private:
        template <typename T> T note(T result)
        {
            m_called = true;
            m_error = m_audio.errorCode();
            return result;
        }
        IAudioLibrary& m_audio;
        bool m_called = false;
        int m_error = kOk;
    };

    // Stops and frees a live handle and forgets it, in every field that holds it; 0 stays untouched
    // (see yieldTo()).
    void release(quint32& handle);
    friend class SoundStage;
    // Another timer's alarm begins: the start and background sounds end, and the alarm's own sound
    // falls silent while it waits.
    void yieldTo();
    // The alarm, still unacknowledged, sounds again.
    void soundAlarmAgain();

    OwnCalls m_audio;
    ISoundHost& m_host;
    TChannels m_channels;
    bool m_alarmWaiting = false;
    quint32 m_alarmChannel = 0; // the sound of the waiting alarm
    QString m_alarmFile;        // and what it plays, to sound again (a waiting alarm loops)
    AlarmLoudness m_alarmLoudness;
    bool m_alarmSilenced = false; // its time is up: it waits without a sound
    SoundStage* m_stage = nullptr;
    bool m_initErrorShown = false; // without a stage
};
