/*
 * Switches the active skin by copying a configured source file over the configured target, then
 * tells the player how it went. SwitchSkin maps both paths onto this file system, checks that each
 * is set, and hands them to CopySkin. CopySkin reads at most one byte more than kMaxSkinBytes, so
 * an oversized source is caught without loading all of it, and then asks the FileReplacer to
 * replace the target. An empty reason means success and shows the caller's message; otherwise
 * SkinName and DescribePath build a report from that same message and both paths.
 */
#include "skins/skin_switcher.h"

#include <string_view>

#include "platform/file_reader.h"
#include "platform/path_mapping.h"

namespace fenmarch {
namespace {

// "Now using White Base Skin.\n..." names the skin "White Base Skin".
std::string SkinName(std::string_view message)
{
    // Only the first line counts: with no newline, find returns npos and substr(0, npos) keeps the
    // whole message.
    std::string_view name = message.substr(0, message.find('\n'));
    constexpr std::string_view kPrefix = "Now using ";
    if (name.starts_with(kPrefix))
        name.remove_prefix(kPrefix.size());
    if (name.ends_with('.'))
        name.remove_suffix(1);
    return std::string(name);
}

// A configured path as the player wrote it, plus where it led on this file system.
std::string DescribePath(const std::string& configured, const std::string& mapped)
{
    // An unset path is reported as such instead of as an empty string.
    if (configured.empty())
        return "(not set)";
    if (mapped == configured)
        return configured;
    return configured + " (" + mapped + ")";
}

// Replaces the target with the whole source file; returns why that failed, or nothing.
std::string CopySkin(const std::string& source, const std::string& target, FileReplacer& files)
{
    std::string bytes;
    std::string error;
    // Reading one byte past the limit is what lets the size check below tell a file of exactly
    // kMaxSkinBytes from a larger one.
    if (!ReadFileHead(source, kMaxSkinBytes + 1, &bytes, &error))
        return "cannot read the source file: " + error;
    if (bytes.size() > kMaxSkinBytes)
        return "the source file is larger than " + std::to_string(kMaxSkinBytes) +
               " bytes, which is too large for a skin";
    if (!files.Replace(target, bytes, &error))
        return "cannot write the target file: " + error;
    return {};
}

} // namespace

void SwitchSkin(const std::string& source, const std::string& message, const LauncherState& state,
                Services& services)
{
    const std::string mappedSource = MapPath(source);
    const std::string mappedTarget = MapPath(state.skinTarget);

    std::string reason;
    // The unmapped settings are checked, so an empty one is reported as not set up before any file
    // is touched.
    if (source.empty())
        reason = "no source file is set up for this skin";
    else if (state.skinTarget.empty())
        reason = "no target skin file is set up";
    else
        reason = CopySkin(mappedSource, mappedTarget, services.files);

    if (reason.empty()) {
        services.messages.Show(message, kMessageOk);
        return;
    }

    // The failure report names the skin from the success message, so each skin button needs no
    // second text.
    services.messages.Show("Could not switch to the " + SkinName(message) + ".\n" +
                               "Source: " + DescribePath(source, mappedSource) + "\n" +
                               "Target: " + DescribePath(state.skinTarget, mappedTarget) + "\n" +
                               "Reason: " + reason + "\n" +
                               "The target skin was left as it was. Check setup for source and "
                               "target files.",
                           kMessageOk);
}

} // namespace fenmarch
