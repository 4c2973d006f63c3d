#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qwfarm {

// 6 bytes each after the 6-byte header, in the largest UDP datagram.
inline constexpr int kMaxEntriesPerDatagram = (65507 - 6) / 6;

struct FarmOptions {
    int servers = 20;
    unsigned seed = 1;
    int delayMinMs = 5;
    int delayMaxMs = 150;
    int silentPercent = 0;
    int lifetimeSeconds = 600;
    // For the engine's own tests:
    int masters = 1;        // masters, each listing every server
    int silentMasters = 0;  // the last ones of them never answer
    int damagedPercent = 0; // servers whose reply is damaged, and sent twice
    // Master list entries per datagram: by default as many as one datagram holds, which is
    // also what some browsers expect.
    int entriesPerDatagram = kMaxEntriesPerDatagram;
    int retryPercent = 0;          // servers that ignore the first query they get
    bool stray = false;            // each reply is sent first from a socket nobody queried
    bool junkEntries = false;      // masters also list entries a browser must drop, and repeats
    bool letterSpectators = false; // half the spectators marked "S" instead of -9999 frags
};

// Reads the arguments after the program name; nullopt with a message on a bad one.
std::optional<FarmOptions> ParseFarmOptions(const std::vector<std::string>& arguments,
                                            std::string* error);

} // namespace qwfarm
