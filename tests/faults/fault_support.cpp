/*
 * Supplies the fixed settings and the directory snapshots that the fault tests compare against.
 * Snapshot walks `dir` recursively and keys each entry by its path relative to `dir`. Two
 * snapshots of the same tree are equal only if the same files and directories exist and every file
 * has the same bytes. A directory maps to "/" rather than to contents, so adding or removing an
 * empty folder still shows up.
 */
#include "faults/fault_support.h"

#include "support/temp_dir.h"

namespace fenmarch::testing {

LauncherSettings RealisticSettings()
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.vgaCmdLine = "-mem 16";
    s.glExe = "glqwcl.exe";
    s.glCmdLine = "-width 1024 -height 768";
    s.skinOriginal = "skins\\original.pcx";
    s.skinModified1 = "skins\\white.pcx";
    s.skinModified2 = "skins\\bright.pcx";
    s.skinTarget = "qw\\skins\\base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyCmdLine = "-n";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 1;
    s.closeOnStart = 0;
    s.vgaExe2 = "qwcl-old.exe";
    s.glExe2 = "glqwcl-old.exe";
    s.autoAddressSetting = 1;
    s.proxyCommands = "bind x \"say hi\"";
    return s;
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(entry.path(), dir).string();
        files[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
    return files;
}

} // namespace fenmarch::testing
