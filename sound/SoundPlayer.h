#pragma once

#include "common/Channels.h"
#include "sound/AudioLibrary.h"
#include "sound/SoundHost.h"

// The program's sounds: audio start-up, the one operation that plays a sound (and shows the alarm
// dialog), stopping, and the playback status. Owned by the main window; GUI thread only.
class SoundPlayer
{
public:
    static constexpr int kFrequency = 44100;

    SoundPlayer(IAudioLibrary& audio, ISoundHost& host, TChannels& channels);

    // Opens audio output. A library of the wrong version ends the program after a message; a device
    // that cannot be opened is reported and the program goes on without sound, retrying at the next
    // sound.
    void InitAudio();
    // Stops and frees the channels of the four fields, unless the last library call failed, and
    // sets the fields to 0.
    void StopSound();
    // Stops sounds of the system's simple sound interface; true when that reports success.
    bool StopSystemSound();
    // "Playing[position/length]", or empty for 0, a freed channel or a length of 0.
    QString GetPlayStatus(quint32 channel);
    void ShowAudioError(const QString& text);

    // Ends whatever plays and starts file, looping when loop or popup is set. With popup it then
    // shows the alarm dialog and, once that is closed, stops the sound; the dialog is shown also when
    // nothing could be played. Returns the channel playing, or 0 when nothing plays: the file does
    // not exist (without popup nothing at all changes then), the library refused the file or could
    // not start it, or the alarm dialog is already open (then nothing at all changes).
    // note, when not empty, is one more line of the dialog's text.
    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption,
                          const QString& note = QString());
    // Holds the sound that plays (sound_handle) or lets it go on.
    void PauseSound(bool paused);

    bool AlarmShowing() const { return m_alarmShowing; }

private:
    IAudioLibrary& m_audio;
    ISoundHost& m_host;
    TChannels& m_channels;
    bool m_alarmShowing = false;
};

// The content text of the alarm dialog for a quick task's caption (empty for a plain countdown).
QString alarmContentText(const QString& caption);
// The footer of the alarm dialog after elapsedMs milliseconds.
QString alarmFooterText(qint64 elapsedMs);
