#pragma once

#include "sound/SoundHost.h"

#include <QStringList>

// A timer window's side of the sound player without windows: records the boxes asked for.
class FakeSoundHost : public ISoundHost
{
public:
    QStringList audioErrors;
    QStringList fatalErrors;

    void showAudioError(const QString& text) override { audioErrors << text; }
    void showVersionErrorAndQuit(const QString& text) override { fatalErrors << text; }
};
