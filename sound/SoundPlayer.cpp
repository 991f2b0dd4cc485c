#include "sound/SoundPlayer.h"

#include "common/DurationText.h"
#include "common/Gettext.h"
#include "settings/SoundResolution.h"
#include "sound/SoundStage.h"
#include "sound/SystemSound.h"

#include <cmath>

SoundPlayer::SoundPlayer(IAudioLibrary& audio, ISoundHost& host, SoundStage* stage)
    : m_audio(audio), m_host(host), m_stage(stage)
{
    if (m_stage)
        m_stage->join(*this);
}

SoundPlayer::~SoundPlayer()
{
    if (!m_stage)
        return;
    // A timer that goes takes its alarm's sound with it, and lets a waiting one sound.
    if (m_alarmWaiting)
        release(m_alarmChannel);
    m_stage->leave(*this);
}

void SoundPlayer::yieldTo()
{
    // Only live handles: the library's last error is shared by every timer, and a call on a freed
    // handle would leave one there for another timer's next StopSound to see.
    quint32* handles[] = {&m_channels.sound_start, &m_channels.sound_back, m_alarmWaiting ? &m_alarmChannel : nullptr};
    for (quint32* handle : handles)
        if (handle)
            release(*handle);
}

void SoundPlayer::release(quint32& handle)
{
    if (handle == 0)
        return;
    const quint32 freed = handle;
    m_audio.channelStop(freed);
    m_audio.streamFree(freed);
    // No later call of this player is to be made on it.
    for (quint32* field : {&m_channels.sound_handle, &m_channels.sound_alarm, &m_channels.sound_start,
                           &m_channels.sound_back, &m_alarmChannel})
        if (*field == freed)
            *field = 0;
    handle = 0;
}

void SoundPlayer::soundAlarmAgain()
{
    if (!m_alarmWaiting || m_alarmSilenced || !soundFileExists(m_alarmFile))
        return;
    const quint32 handle = m_audio.streamCreateFile(m_alarmFile, true, true);
    // At its volume at once: it was heard rising when it began.
    m_audio.channelSetLoudness(handle, m_alarmLoudness.volume, 0);
    if (!m_audio.channelPlay(handle)) {
        m_audio.streamFree(handle);
        return;
    }
    m_alarmChannel = handle;
    m_channels.sound_alarm = handle;
    m_channels.sound_handle = handle;
}

void SoundPlayer::InitAudio()
{
    if (!m_audio.versionOk()) {
        m_host.showVersionErrorAndQuit(QStringLiteral("An incorrect version of BASS.DLL was loaded"));
        return;
    }
    // The audio library is the program's: a failure is one failure, whichever timer met it.
    bool& shown = m_stage ? m_stage->initErrorShown() : m_initErrorShown;
    if (m_audio.init(kFrequency)) {
        shown = false;
        return;
    }
    if (shown)
        return;
    shown = true;
    ShowAudioError(gnugettext::gettext("Error initializing audio!"));
}

void SoundPlayer::StopSound()
{
    if (m_audio.errorCode() == IAudioLibrary::kOk) {
        for (quint32 channel :
             {m_channels.sound_alarm, m_channels.sound_start, m_channels.sound_back, m_channels.sound_handle}) {
            m_audio.channelStop(channel);
            m_audio.streamFree(channel);
            // A waiting alarm's sound goes with the others: its acknowledgement must not call on the
            // freed handle, whose failure would be the library's last error for every timer.
            if (channel == m_alarmChannel)
                m_alarmChannel = 0;
        }
    }
    m_channels = TChannels();
}

bool SoundPlayer::StopSystemSound()
{
    return stopSystemSound();
}

QString SoundPlayer::GetPlayStatus(quint32 channel)
{
    if (channel == 0)
        return QString();
    const qint64 length = m_audio.channelGetLength(channel);
    qint64 lengthSeconds = 0;
    if (length > 0)
        lengthSeconds = qint64(std::ceil(m_audio.channelBytes2Seconds(channel, length)));
    const qint64 position = m_audio.channelGetPosition(channel);
    qint64 positionSeconds = 0;
    if (position >= 0)
        positionSeconds = qint64(std::nearbyint(m_audio.channelBytes2Seconds(channel, position)));
    if (length <= 0 || position < 0)
        return QString();
    return gnugettext::format(gnugettext::gettext("Playing[%s/%s]"),
                              {durationText(positionSeconds), durationText(lengthSeconds)});
}

void SoundPlayer::ShowAudioError(const QString& text)
{
    // One line: a message box shows no control characters well, and a screen reader reads them out.
    m_host.showAudioError(
        text + QLatin1Char(' ') +
        gnugettext::format(gnugettext::gettext("(Error code: %s)"), {QString::number(m_audio.errorCode())}));
}

void SoundPlayer::PauseSound(bool paused)
{
    m_audio.channelPause(m_channels.sound_handle, paused);
}

quint32 SoundPlayer::PlaySoundFile(const QString& file, bool loop, bool alarm, AlarmLoudness loudness)
{
    const bool exists = soundFileExists(file);
    // An alarm that cannot be heard still waits; any other missing sound changes nothing.
    if (!exists && !alarm)
        return 0;
    // Another timer's alarm keeps the loudspeaker: a start or background sound waits for no one.
    if (!alarm && m_stage && m_stage->alarmSoundingBesides(*this))
        return 0;
    if (exists)
        startAudioIfStopped();
    StopSound();
    if (exists) {
        m_channels.sound_handle = m_audio.streamCreateFile(file, loop || alarm, true);
        if (m_channels.sound_handle != 0 && loudness != AlarmLoudness())
            m_audio.channelSetLoudness(m_channels.sound_handle, loudness.volume, loudness.fadeInMs);
        if (!m_audio.channelPlay(m_channels.sound_handle) && m_channels.sound_handle != 0) {
            // The device or the decoder refused: what does not play is not shown as playing.
            m_audio.streamFree(m_channels.sound_handle);
            m_channels.sound_handle = 0;
        }
    }
    if (alarm) {
        m_alarmWaiting = true;
        m_alarmSilenced = false;
        m_alarmChannel = m_channels.sound_handle;
        m_alarmFile = file;
        m_alarmLoudness = loudness;
        if (m_stage)
            m_stage->alarmBegins(*this);
    }
    return m_channels.sound_handle;
}

void SoundPlayer::playOpeningSound(const QString& file, bool background)
{
    const quint32 channel = PlaySoundFile(file, background, false);
    (background ? m_channels.sound_back : m_channels.sound_start) = channel;
}

void SoundPlayer::playAlarm(const QString& file, bool loop, bool waits, AlarmLoudness loudness)
{
    m_channels.sound_alarm = PlaySoundFile(file, loop, waits, loudness);
}

void SoundPlayer::alarmAcknowledged()
{
    if (!m_alarmWaiting)
        return;
    m_alarmWaiting = false;
    // Only the alarm's own sound: one that took over from it meanwhile plays on. Nothing to stop
    // when another timer's alarm silenced it.
    release(m_alarmChannel);
    if (m_stage)
        m_stage->alarmEnds(*this);
}

void SoundPlayer::silenceAlarm()
{
    if (m_alarmWaiting && m_alarmSilenced)
        return;
    // Only a handle that is still this timer's sound: a new sound since (StopSound) has cleared the
    // fields, and its stream may be another's by now.
    quint32 handle = m_alarmWaiting ? m_alarmChannel : m_channels.sound_alarm;
    if (handle != 0 && (handle == m_channels.sound_handle || handle == m_channels.sound_alarm))
        release(handle);
    if (!m_alarmWaiting)
        return;
    m_alarmSilenced = true;
    m_alarmChannel = 0;
    // The loudspeaker goes to the alarm that waited before it, if any.
    if (m_stage)
        m_stage->alarmEnds(*this);
}

void SoundPlayer::playWarning(const QString& file, int volume)
{
    if (!soundFileExists(file) || (m_stage && m_stage->alarmSoundingBesides(*this)))
        return;
    startAudioIfStopped();
    m_audio.playEffect(file, volume);
}

void SoundPlayer::startAudioIfStopped()
{
    // Whether audio has started is the program's, not this player's last call's.
    if (m_audio.libraryError() == IAudioLibrary::kErrorInit)
        InitAudio();
}
