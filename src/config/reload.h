#pragma once

#include "config/launcher_state.h"
#include "config/message_boxes.h"
#include "config/panel.h"

namespace fenmarch {

// Fills the launcher state and the panel from the settings file and GameSpy's connect file.
// No settings file: nothing changes and GameSpy's file is not read. A damaged settings file
// is reported through `messages` and stops the reload there; the fields read before the
// damage keep their new values.
void ReloadConfig(LauncherState& state, Panel& panel, MessageBoxes& messages);

} // namespace fenmarch
