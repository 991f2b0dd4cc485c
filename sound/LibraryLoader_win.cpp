/*
 * Wraps LoadLibraryA and GetProcAddress, whose null results pass through as nullptr; the A variant
 * takes names in ANSI.
 */
#include "sound/LibraryLoader.h"

#include <windows.h>

const char* const library::kSdl = "SDL2.dll";
const char* const library::kMixer = "SDL2_mixer.dll";

void* library::open(const char* name)
{
    return reinterpret_cast<void*>(LoadLibraryA(name));
}

void* library::symbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
