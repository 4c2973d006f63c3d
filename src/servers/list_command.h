#pragma once

#include "servers/browser_options.h"

namespace fenmarch {

// fenmarch-servers --list: asks the masters given (or the saved ones) and the servers given
// (and the favourites, unless --no-favourites), then prints JSON Lines on standard output,
// one per server in the order they answered, then the ones that timed out; with --routes, each
// with its route through proxies (the preferences' route settings and proxies apply), all of
// them when the refresh has ended; with --qtv-sources, each QTV relay with the streams the
// relay itself lists, asked of all relays at once when the refresh has ended. Progress goes to
// standard error when that is a terminal, problems always. Needs a QCoreApplication and no
// display. Returns the exit status: 0 with the list, 1 when no master answered and no server
// was asked for.
int RunListCommand(const BrowserOptions& options);

} // namespace fenmarch
