#pragma once

#include "config/launcher_state.h"
#include "config/panel.h"
#include "config/services.h"

namespace fenmarch {

// "Set Proxy IP": points the game's command line at the proxy and writes the script whose
// alias "proxyautoexec" sends the proxy ".connect" with the server address. Returns false
// only when the script file could not be written (after saying so); the operation that
// called it then ends. A missing address is reported and returns true.
bool SetProxyAddress(LauncherState& state, Panel& panel, Services& services);

} // namespace fenmarch
