#pragma once

// The headers give the types and constants only: nothing here is linked.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>

// The functions of SDL2 and SDL2_mixer that the audio facade calls. They are looked up when audio is
// first started instead of being linked: the libraries and the forty-odd codec and output libraries
// that they pull in would otherwise be mapped before the first window could show.
#define BREVIMO_SDL_FUNCTIONS(X)                                                                                       \
    X(SDL_SetHint)                                                                                                     \
    X(SDL_InitSubSystem)                                                                                               \
    X(SDL_QuitSubSystem)                                                                                               \
    X(SDL_GetAudioDeviceStatus)                                                                                        \
    X(SDL_RWFromConstMem)
#define BREVIMO_MIXER_FUNCTIONS(X)                                                                                     \
    X(Mix_Linked_Version)                                                                                              \
    X(Mix_Init)                                                                                                        \
    X(Mix_OpenAudioDevice)                                                                                             \
    X(Mix_CloseAudio)                                                                                                  \
    X(Mix_QuerySpec)                                                                                                   \
    X(Mix_LoadMUS_RW)                                                                                                  \
    X(Mix_FreeMusic)                                                                                                   \
    X(Mix_PlayMusic)                                                                                                   \
    X(Mix_HaltMusic)                                                                                                   \
    X(Mix_PauseMusic)                                                                                                  \
    X(Mix_ResumeMusic)                                                                                                 \
    X(Mix_PlayingMusic)                                                                                                \
    X(Mix_HookMusicFinished)                                                                                           \
    X(Mix_MusicDuration)                                                                                               \
    X(Mix_GetMusicPosition)                                                                                            \
    X(Mix_VolumeMusic)                                                                                                 \
    X(Mix_FadeInMusic)                                                                                                 \
    X(Mix_LoadWAV_RW)                                                                                                  \
    X(Mix_FreeChunk)                                                                                                   \
    X(Mix_VolumeChunk)                                                                                                 \
    X(Mix_PlayChannelTimed)                                                                                            \
    X(Mix_HaltChannel)                                                                                                 \
    X(Mix_Playing)                                                                                                     \
    X(Mix_ChannelFinished)

// Each member has the name and the type of the library's function.
struct SdlApi
{
#define BREVIMO_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    BREVIMO_SDL_FUNCTIONS(BREVIMO_SDL_MEMBER)
    BREVIMO_MIXER_FUNCTIONS(BREVIMO_SDL_MEMBER)
#undef BREVIMO_SDL_MEMBER
};

// Loads both libraries and looks their functions up the first time; afterwards the same table.
// nullptr when a library or one of the functions is missing. GUI thread.
const SdlApi* loadSdlApi();
