#pragma once

#include <array>
#include <string>

#include "config/launcher_state.h"

namespace fenmarch {

// One of the panel's three skin buttons: its caption, the launcher state value that names
// its skin file, and what the player is told once that skin is in place.
struct SkinButton {
    const char* caption;
    std::string LauncherState::*source;
    const char* message;
};

inline constexpr std::array<SkinButton, 3> kSkinButtons = {{
    {"Original Base Skin", &LauncherState::skinOriginal,
     "Now using Original Base Skin.\nCheck setup for source and target files if not ;)"},
    {"Modified Base Skin 1", &LauncherState::skinModified1,
     "Now using White Base Skin.\nCheck setup for source and target files if not ;)"},
    {"Modified Base Skin 2", &LauncherState::skinModified2,
     "Now using Bright Colored Base Skin.\nCheck setup for source and target files if not ;)"},
}};

} // namespace fenmarch
