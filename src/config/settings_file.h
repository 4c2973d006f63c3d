#pragma once

#include "config/launcher_settings.h"
#include "config/settings_format.h"
#include "platform/file_replacer.h"

#include <string>

namespace fenmarch {

// The settings file in the current directory (an existing case variant is used).
inline constexpr const char* kSettingsFileName = "fenmarch.ini";

enum class SettingsLoadOutcome {
    Loaded,    // all eighteen fields read
    NotOpened, // missing or unreadable: nothing changed, nothing to report
    Damaged,   // reading stopped part-way: see `failure`
};

struct SettingsLoadResult {
    SettingsLoadOutcome outcome = SettingsLoadOutcome::NotOpened;
    std::string path; // the file as named on disk
    SettingsReadFailure failure;
};

// Reads the settings file into `settings`. When it is damaged, the fields before the one
// where reading stopped hold their new values and the others keep theirs. Never writes.
SettingsLoadResult LoadSettings(LauncherSettings& settings);

// The player-facing text for a Damaged load: names the file, the setting and the reason.
std::string SettingsReadFailureMessage(const SettingsLoadResult& result);

// Replaces the settings file's contents with the whole record through `files`. On failure
// the old file is kept and `error` holds the player-facing text naming the file and reason.
bool SaveSettings(const LauncherSettings& settings, FileReplacer& files, std::string* error);

} // namespace fenmarch
