#pragma once

#include <array>

namespace presets {
// Marks an item text for the catalogue template; it is translated where it is shown.
constexpr const char* N_(const char* text)
{
    return text;
}
} // namespace presets

// The ten quick timers: each one's length and the text of its item (a catalogue key, translated
// where it is shown), in the order the window and the tray list them.
struct Preset
{
    int seconds;
    const char* label;
};

inline constexpr std::array<Preset, 10> kPresets = {{
    {15, presets::N_("15 Sec")},
    {30, presets::N_("30 Sec")},
    {60, presets::N_("01 Min")},
    {300, presets::N_("05 Min")},
    {600, presets::N_("10 Min")},
    {900, presets::N_("15 Min")},
    {1800, presets::N_("30 Min")},
    {2700, presets::N_("45 Min")},
    {3600, presets::N_("60 Min")},
    {5400, presets::N_("90 Min")},
}};
