#pragma once

// Shared libraries opened while the program runs rather than by the loader at start-up; one file per
// platform. A library stays loaded until the process ends.
namespace library {

// The file names of SDL2 and SDL2_mixer on this platform.
extern const char* const kSdl;
extern const char* const kMixer;

// A handle to the library, or nullptr when it cannot be loaded.
void* open(const char* name);
// The address of an exported function, or nullptr.
void* symbol(void* library, const char* name);

} // namespace library
