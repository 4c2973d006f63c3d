#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qwfarm {

struct FarmOptions {
    int servers = 20;
    unsigned seed = 1;
    int delayMinMs = 5;
    int delayMaxMs = 150;
    int silentPercent = 0;
    int lifetimeSeconds = 600;
    // For the engine's own tests:
    int masters = 1;          // masters, each listing every server
    int silentMasters = 0;    // the last ones of them never answer
    int damagedPercent = 0;   // servers whose reply is damaged, and sent twice
    int retryPercent = 0;     // servers that ignore the first query they get
    bool stray = false;       // each reply is sent first from a socket nobody queried
    bool junkEntries = false; // masters also list entries a browser must drop, and repeats
};

// Reads the arguments after the program name; nullopt with a message on a bad one.
std::optional<FarmOptions> ParseFarmOptions(const std::vector<std::string>& arguments,
                                            std::string* error);

} // namespace qwfarm
