#pragma once

#include <cstdint>
#include <string>

namespace fenmarch {

// Everything the player configures in the setup dialog, in the settings file's field order.
// Texts are 8-bit byte strings; flags hold 0 or 1, and only 1 counts as set.
struct LauncherSettings {
    std::string vgaExe;                  //  1
    std::string vgaCmdLine;              //  2
    std::string glExe;                   //  3
    std::string glCmdLine;               //  4
    std::string skinOriginal;            //  5
    std::string skinModified1;           //  6
    std::string skinModified2;           //  7
    std::string skinTarget;              //  8
    std::string proxyExe;                //  9
    std::string proxyCmdLine;            // 10
    std::string proxyHost;               // 11
    std::int32_t autoProxyStart = 0;     // 12
    std::int32_t askConfirm = 0;         // 13
    std::int32_t closeOnStart = 0;       // 14
    std::string vgaExe2;                 // 15
    std::string glExe2;                  // 16
    std::int32_t autoAddressSetting = 0; // 17
    std::string proxyCommands;           // 18

    bool operator==(const LauncherSettings&) const = default;
};

} // namespace fenmarch
