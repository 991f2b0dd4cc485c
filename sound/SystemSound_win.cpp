#include "sound/SystemSound.h"

#include <mmsystem.h>
#include <windows.h>

bool stopSystemSound()
{
    return sndPlaySoundW(nullptr, SND_SYNC) != FALSE;
}
