#pragma once

#include "config/services.h"

#include <string>

namespace fenmarch {

// Starts `program` without waiting, with `args` and `extra` as its command line, after the
// player confirmed the full command line when `confirm` equals 1. The callers add one
// trailing blank to `program` and `args`; the program is looked up without that blank.
// Returns 1 when the program was started, 0 when the player cancelled or the start failed
// (the failure is shown to the player).
int StartProgram(int confirm, std::string program, std::string args, std::string extra,
                 Services& services);

} // namespace fenmarch
