#pragma once

#include "common/Channels.h"
#include "sound/AudioLibrary.h"
#include "sound/SoundHost.h"

#include <functional>

class SoundStage;

// The program's sounds: audio start-up, the one operation that plays a sound (and shows the alarm
// dialog), stopping, and the playback status. Owned by the main window; GUI thread only.
class SoundPlayer
{
public:
    static constexpr int kFrequency = 44100;

    // stage, when given, is shared with the other timers' players (see SoundStage).
    SoundPlayer(IAudioLibrary& audio, ISoundHost& host, TChannels& channels, SoundStage* stage = nullptr);
    ~SoundPlayer();
    // Its stage knows it by its address.
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens audio output. A library of the wrong version ends the program after a message; a device
    // that cannot be opened is reported and the program goes on without sound, retrying at the next
    // sound. A failure is reported once, not again at each retry that fails, until audio has started.
    void InitAudio();
    // Stops and frees the channels of the four fields, unless the last library call failed, and
    // sets the fields to 0.
    void StopSound();
    // Stops sounds of the system's simple sound interface; true when that reports success.
    bool StopSystemSound();
    // "Playing[position/length]", or empty for 0, a freed channel or a length of 0.
    QString GetPlayStatus(quint32 channel);
    void ShowAudioError(const QString& text);

    // Ends whatever plays and starts file, looping when loop or popup is set. With popup it also
    // opens the alarm dialog, unless one is open already, and returns at once; when the dialog is
    // closed the alarm's sound stops (a sound that took over from it meanwhile plays on). The dialog
    // opens also when nothing could be played. Returns the channel playing, or 0 when nothing plays:
    // the file does not exist (without popup nothing at all changes then), or the library refused
    // the file or could not start it. note, when not empty, is one more line of the dialog's text.
    // The dialog's footer counts from lateMs milliseconds ago.
    quint32 PlaySoundFile(const QString& file, bool loop, bool popup, const QString& caption,
                          const QString& note = QString(), qint64 lateMs = 0);
    // Closes the alarm dialog, if open, as its OK button does.
    void closeAlarm();
    // Runs when the alarm dialog has been closed, whichever way.
    void setAlarmClosedHandler(std::function<void()> handler) { m_alarmClosed = std::move(handler); }
    // Holds the sound that plays (sound_handle) or lets it go on.
    void PauseSound(bool paused);

    bool AlarmShowing() const { return m_alarmShowing; }

private:
    // Stops and frees a live handle and forgets it; 0 stays untouched (see yieldTo()).
    void release(quint32& handle);
    friend class SoundStage;
    void alarmDialogClosed();
    // Another timer's alarm begins: the start and background sounds end, and the alarm's own sound
    // falls silent while its dialog stays.
    void yieldTo();
    // The alarm, still unacknowledged, sounds again.
    void soundAlarmAgain();

    IAudioLibrary& m_audio;
    ISoundHost& m_host;
    TChannels& m_channels;
    bool m_alarmShowing = false;
    quint32 m_alarmChannel = 0; // the sound of the open alarm dialog
    QString m_alarmFile;        // and what it plays, to sound again (an alarm with a dialog loops)
    SoundStage* m_stage = nullptr;
    bool m_initErrorShown = false;
    std::function<void()> m_alarmClosed;
};

// The content text of the alarm dialog for a quick task's caption (empty for a plain countdown).
QString alarmContentText(const QString& caption);
// The footer of the alarm dialog after elapsedMs milliseconds.
QString alarmFooterText(qint64 elapsedMs);
