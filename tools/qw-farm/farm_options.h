#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qwfarm {

// The largest UDP datagram's payload on IPv4.
inline constexpr int kMaxDatagram = 65507;
// 6 bytes each after the 6-byte header.
inline constexpr int kMaxEntriesPerDatagram = (kMaxDatagram - 6) / 6;
// A proxy's ping list: 8 bytes each after the 5-byte header, in one datagram.
inline constexpr int kMaxPingEntries = (kMaxDatagram - 5) / 8;

struct FarmOptions {
    int servers = 20;
    unsigned seed = 1;
    int delayMinMs = 5;
    int delayMaxMs = 150;
    std::vector<int> delaysMs; // exact delays of the first servers, before --delay's range
    // Every server answers its successive pings after its delay plus these in turn, from the
    // first again after the last; status replies keep the delay alone.
    std::vector<int> pingJitterMs;
    int silentPercent = 0;
    int lifetimeSeconds = 600;
    // For the engine's own tests:
    int masters = 1;        // masters, each listing every server and proxy
    int silentMasters = 0;  // the last ones of them never answer
    int damagedPercent = 0; // servers whose reply is damaged, and sent twice
    int oldPercent = 0;     // servers that ignore the status flags
    // Master list entries per datagram: by default as many as one datagram holds, which is
    // also what some browsers expect.
    int entriesPerDatagram = kMaxEntriesPerDatagram;
    int retryPercent = 0;       // servers that ignore the first status query they get
    bool stray = false;         // each reply is sent first from a socket nobody queried
    bool junkEntries = false;   // masters also list entries a browser must drop, and repeats
    int masterFloodSeconds = 0; // masters send empty lists after their answer for that long
    int proxies = 0;
    int proxyDelayMs = 10;
    int proxyReportMinMs = 5; // the pings a proxy reports for servers and other proxies
    int proxyReportMaxMs = 80;
    // After this many seconds one more player, "latecomer", is on every server; 0: never.
    int joiningPlayerSeconds = 0;
    // One more server, full, from whose players one leaves after this many seconds; 0: none.
    int leavingPlayerSeconds = 0;
    // The first servers carry QTV streams, one of each StreamKind, and one relay of each
    // RelayKind is listed after the proxies.
    bool qtv = false;
    bool help = false;    // --help: print FarmUsage() and end
    bool version = false; // --version: print the version and end
};

// What --help prints: every option, with its default.
const char* FarmUsage();

// Reads the arguments after the program name; nullopt with a message on a bad one.
std::optional<FarmOptions> ParseFarmOptions(const std::vector<std::string>& arguments,
                                            std::string* error);

} // namespace qwfarm
