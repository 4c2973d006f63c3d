#pragma once

#include <cstddef>
#include <string>

#include "config/launcher_state.h"
#include "config/services.h"

namespace fenmarch {

// Skin files are small pictures; anything larger than this is refused rather than copied.
inline constexpr std::size_t kMaxSkinBytes = 16 * 1024 * 1024;

// Copies the skin file `source` over the state's `skinTarget` (both written the Windows way
// and mapped onto this file system), then shows `message`. The copy runs in-process, with no
// shell, and replaces the target whole or not at all: when it fails, the target is left as it
// was and the player is told which skin, which files and why, instead of `message`.
void SwitchSkin(const std::string& source, const std::string& message, const LauncherState& state,
                Services& services);

} // namespace fenmarch
