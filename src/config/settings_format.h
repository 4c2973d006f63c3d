#pragma once

#include "config/launcher_settings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fenmarch {

// One of the eighteen fields, in file order: a text or a flag of LauncherSettings.
struct SettingsField {
    const char* label; // as the setup dialog shows it
    const char* group; // "VGA" or "GL" where two fields share a label, else nullptr
    std::string LauncherSettings::*text;
    std::int32_t LauncherSettings::*flag;
};
extern const std::array<SettingsField, 18> kSettingsFields;

inline constexpr const char* kReasonEndsEarly = "ends early";
inline constexpr const char* kReasonUnsupportedText = "unsupported text form";

// Where and why reading a record stopped before its eighteenth field.
struct SettingsReadFailure {
    int field = 0;      // 1 to 18
    std::string reason; // kReasonEndsEarly or kReasonUnsupportedText
};

struct SettingsParseResult {
    std::size_t consumed = 0; // length of the record read, when it was read whole
    std::optional<SettingsReadFailure> failure;
};

// The record as stored: the eighteen fields back to back, texts with their length prefix
// (one byte below 255; 0xFF and 16 bits up to 65533; 0xFF, 0xFFFF and 32 bits beyond),
// flags as 32-bit little-endian numbers.
std::string SerializeSettings(const LauncherSettings& settings);

// Reads the fields in file order into `settings`. At a failure, the fields before the
// failing one hold their new values and the others are left alone. Only the prefix forms
// SerializeSettings writes are accepted, so a record that is read writes back to the same
// bytes; bytes after the eighteenth field are ignored (not part of `consumed`).
SettingsParseResult ParseSettings(std::string_view bytes, LauncherSettings& settings);

} // namespace fenmarch
