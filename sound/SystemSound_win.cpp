#include "sound/SystemSound.h"

#include <windows.h>
#include <mmsystem.h>

bool stopSystemSound()
{
    return sndPlaySoundW(nullptr, SND_SYNC) != FALSE;
}
