#pragma once

#include <QString>

// The audio library operations that the player relies on. Streams are named by 32-bit handles,
// 0 for none, never reused within a run. Every call on 0 or on a stale handle fails harmlessly and
// only sets the error code. One stream plays at a time; a short effect may sound over it.
//
// Called on the GUI thread only.
class IAudioLibrary
{
public:
    // Error codes of errorCode().
    static constexpr int kOk = 0;
    static constexpr int kErrorFileOpen = 2; // the file cannot be read
    static constexpr int kErrorDriver = 3;   // no audio driver could be started
    static constexpr int kErrorHandle = 5;   // no such stream (never was, or freed)
    static constexpr int kErrorInit = 8;     // not initialised
    static constexpr int kErrorDevice = 23;  // the output device cannot be opened
    static constexpr int kErrorFormat = 41;  // the file's content is no sound it can decode

    virtual ~IAudioLibrary() = default;

    // Whether the linked library is a version that the program was written for.
    virtual bool versionOk() const = 0;
    // Opens the default output device at frequency Hz. False on failure, with the error code set.
    virtual bool init(int frequency) = 0;
    // The error code of the last call made on this thread.
    virtual int errorCode() const = 0;

    // Opens the file, found by its content, not its name. With loop it plays again from the start
    // at its end until stopped; with autoFree it frees itself when it ends or is stopped.
    // 0 on failure.
    virtual quint32 streamCreateFile(const QString& path, bool loop, bool autoFree) = 0;
    virtual bool channelPlay(quint32 handle) = 0;
    virtual bool channelStop(quint32 handle) = 0;
    virtual bool streamFree(quint32 handle) = 0;
    // Holds the stream where it is, or lets it go on; playing another stream lets go of a held one.
    virtual bool channelPause(quint32 handle, bool paused) = 0;
    // The stream's own loudness, never the system mixer's: volume percent (0 to 100) of the file's
    // own, at once if it plays; and, for its next start, a rise from silence to that volume over
    // fadeInMs (0: none). A stream starts at 100 % without a rise.
    virtual bool channelSetLoudness(quint32 handle, int volume, int fadeInMs) = 0;

    // Plays the file whole, once, at volume percent, on a channel of its own over the stream that
    // plays, which goes on; it frees itself at its end. False when it cannot be read or played.
    virtual bool playEffect(const QString& path, int volume) = 0;

    // Length and position in bytes at the output format; -1 on failure.
    virtual qint64 channelGetLength(quint32 handle) = 0;
    virtual qint64 channelGetPosition(quint32 handle) = 0;
    virtual double channelBytes2Seconds(quint32 handle, qint64 bytes) = 0;
};
