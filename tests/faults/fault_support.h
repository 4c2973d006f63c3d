#pragma once

// Helpers shared by the fault-injection tests: a realistic base directory, a snapshot of
// every file in it. Running an operation under a file-size limit is in support/.

#include "config/launcher_settings.h"
#include "support/file_size_limit.h"

#include <filesystem>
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

} // namespace fenmarch::testing
