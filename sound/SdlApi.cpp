/*
 * Fills one process-wide function table from both libraries, and hands it out only when complete.
 */
#include "sound/SdlApi.h"

#include "sound/LibraryLoader.h"

namespace {

template <typename F> bool find(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(library::symbol(library, name));
    return function != nullptr;
}

const SdlApi* load()
{
    static SdlApi api;
    void* sdl = library::open(library::kSdl);
    void* mixer = sdl ? library::open(library::kMixer) : nullptr;
    if (!mixer)
        return nullptr;
    bool all = true;
// find() stands before && so that one miss does not skip the later lookups.
#define BREVIMO_SDL_FIND(name) all = find(sdl, #name, api.name) && all;
    BREVIMO_SDL_FUNCTIONS(BREVIMO_SDL_FIND)
#undef BREVIMO_SDL_FIND
#define BREVIMO_MIXER_FIND(name) all = find(mixer, #name, api.name) && all;
    BREVIMO_MIXER_FUNCTIONS(BREVIMO_MIXER_FIND)
#undef BREVIMO_MIXER_FIND
    return all ? &api : nullptr;
}

} // namespace

const SdlApi* loadSdlApi()
{
    // Initialised once, so a failed load is remembered as nullptr and not tried again.
    static const SdlApi* const api = load();
    return api;
}
