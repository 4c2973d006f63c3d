/*
 * Ties the byte format to the file on disk. LoadSettings reads the whole mapped file and hands it
 * to ParseSettings. SettingsReadFailureMessage turns a Damaged result into player text.
 * SaveSettings serializes the full record and replaces the file through FileReplacer.
 */
#include "config/settings_file.h"

#include "platform/file_reader.h"
#include "platform/path_mapping.h"

#include <limits>

namespace fenmarch {

SettingsLoadResult LoadSettings(LauncherSettings& settings)
{
    SettingsLoadResult result;
    result.path = MapPath(kSettingsFileName);
    std::string bytes;
    // No size limit, so the whole file is read. If the read fails, outcome stays at its NotOpened
    // default and `settings` is untouched.
    if (!ReadFileHead(result.path, std::numeric_limits<std::size_t>::max(), &bytes, nullptr))
        return result;
    const SettingsParseResult parsed = ParseSettings(bytes, settings);
    if (parsed.failure) {
        result.outcome = SettingsLoadOutcome::Damaged;
        result.failure = *parsed.failure;
    } else {
        result.outcome = SettingsLoadOutcome::Loaded;
    }
    return result;
}

std::string SettingsReadFailureMessage(const SettingsLoadResult& result)
{
    // failure.field is 1-based, so field 4 maps to index 3 and reads as 4, "Additional Command
    // Line:" (GL group).
    const SettingsField& field = kSettingsFields.at(result.failure.field - 1);
    std::string setting = std::to_string(result.failure.field) + ", \"" + field.label + "\"";
    if (field.group)
        setting += std::string(" (") + field.group + " group)";
    return "The settings file \"" + result.path + "\" is damaged.\nReading stopped at setting " +
           setting + ": " + result.failure.reason +
           ".\nThe settings before it were loaded; the others keep their previous values.";
}

bool SaveSettings(const LauncherSettings& settings, FileReplacer& files, std::string* error)
{
    const std::string path = MapPath(kSettingsFileName);
    std::string reason;
    // The reason is filled by Replace and used only in the failure text.
    if (files.Replace(path, SerializeSettings(settings), &reason))
        return true;
    if (error)
        *error =
            "Could not save " + path + ": " + reason + ".\nThe settings file was left as it was.";
    return false;
}

} // namespace fenmarch
