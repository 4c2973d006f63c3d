#pragma once

#include "config/launcher_state.h"
#include "config/panel.h"
#include "config/services.h"

#include <string>

namespace fenmarch {

// A game button: runs the ticked automatic proxy steps (script, then proxy), then starts
// `program` with `cmdLine` and the panel's command line. Returns true when the launcher must
// now end with status 1: the game was started and "close upon start" is set.
bool LaunchGame(const std::string& program, const std::string& cmdLine, LauncherState& state,
                Panel& panel, Services& services);

// "Launch Proxy": starts the proxy with its own command line; never ends the launcher.
void LaunchProxy(LauncherState& state, Services& services);

} // namespace fenmarch
