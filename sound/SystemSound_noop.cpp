/*
 * Does nothing and reports success, which SoundPlayer::StopSystemSound passes on.
 */
#include "sound/SystemSound.h"

bool stopSystemSound()
{
    return true;
}
