/*
 * Wraps dlopen and dlsym; undefined symbols are resolved at opening, so a missing dependency fails
 * there.
 */
#include "sound/LibraryLoader.h"

#include <dlfcn.h>

const char* const library::kSdl = "libSDL2-2.0.so.0";
const char* const library::kMixer = "libSDL2_mixer-2.0.so.0";

void* library::open(const char* name)
{
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* library::symbol(void* library, const char* name)
{
    return dlsym(library, name);
}
