#pragma once

// Helpers shared by the fault-injection tests: a realistic base directory, a snapshot of
// every file in it, and running an operation in a child process under a file-size limit.

#include "config/launcher_settings.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace fenmarch::testing {

// The settings a player would have after a normal setup.
LauncherSettings RealisticSettings();

// GameSpy's connect file as it normally looks.
inline constexpr const char* kGameSpyText =
    "name \"Big Bob\"\r\nteam red\r\nconnect 192.0.2.7:27500\r\nskin y\r\n";

// Every regular file below `dir` (relative path to its bytes), and every directory (to "/").
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir);

struct ChildOutcome {
    bool exitedNormally = false; // no crash, no signal
    std::string report;          // what the child wrote back
};

// Runs `operation` in a forked child whose writes to files stop after `limit` bytes: the
// soft RLIMIT_FSIZE, with SIGXFSZ ignored so a write past it fails with EFBIG as on a full
// disk. The child's return value comes back as `report`.
ChildOutcome RunWithFileSizeLimit(std::size_t limit, const std::function<std::string()>& operation);

} // namespace fenmarch::testing
