#include "sound/SystemSound.h"

// windows.h first: mmsystem.h relies on its types.
#include <windows.h>

#include <mmsystem.h>

bool stopSystemSound()
{
    return sndPlaySoundW(nullptr, SND_SYNC) != FALSE;
}
