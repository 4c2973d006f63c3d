#pragma once

#include <cstdint>
#include <string>

namespace fenmarch {

inline constexpr const char* kNoCommandLine = "no command line parameters";

// The launcher's process-wide values. The settings part is filled by ReloadConfig; the two
// stored auto defaults go straight to the panel instead.
struct LauncherState {
    std::string launcherArgs;

    std::string vgaExe, vgaCmdLine, glExe, glCmdLine, vgaExe2, glExe2;
    std::string skinOriginal, skinModified1, skinModified2, skinTarget;
    std::string proxyExe, proxyCmdLine, proxyHost;
    std::int32_t askConfirm = 0;
    std::int32_t closeOnStart = 0;
    std::string proxyCommands; // " ; " + the stored commands, or empty

    std::int32_t connectBytes = 0;
    std::string connectHead, connectTail;
    std::string scriptText;
};

} // namespace fenmarch
