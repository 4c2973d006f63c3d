/*
 * Turns the farm's command-line words into a FarmOptions, or into nullopt with one error message,
 * and supplies the --help text. ParseFarmOptions walks the arguments once. Bare flags set
 * booleans, and every other name takes the next word, which goes through a table of bounded
 * integers or through ParseRange or ParseList, all resting on ParseNumber. The limits that tie
 * options together are checked only after every argument is read, so options may come in any
 * order.
 */
#include "farm_options.h"

#include <charconv>

namespace qwfarm {

namespace {

// Accepts only a whole string of decimal digits inside [min, max], with no spaces or leading '+'.
// An empty string fails, "15x" fails because end stops at 'x', and "-3" parses but fails a min of
// 0.
std::optional<int> ParseNumber(const std::string& text, int min, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// "MIN-MAX" with both from 0 to `max`, MIN not above MAX.
bool ParseRange(const std::string& text, int max, int* low, int* high)
{
    // The first dash splits the range, so neither part can carry a minus sign. "5-150" gives 5 and
    // 150, "-5-10" leaves an empty MIN and fails, and "150-5" fails the order check.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos)
        return false;
    const auto min = ParseNumber(text.substr(0, dash), 0, max);
    const auto top = ParseNumber(text.substr(dash + 1), 0, max);
    if (!min || !top || *min > *top)
        return false;
    *low = *min;
    *high = *top;
    return true;
}

// "A,B,C": numbers from 0 to `max`.
bool ParseList(const std::string& text, int max, std::vector<int>* values)
{
    // Cleared first, so a repeated --delays or --ping-jitter replaces the earlier list rather than
    // extending it.
    values->clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // When no comma is left, comma is npos and comma - start is huge, so substr takes the rest
        // of the text. An empty item fails ParseNumber, which rejects "", "5,,6" and a trailing
        // comma as in "5,".
        const auto value = ParseNumber(text.substr(start, comma - start), 0, max);
        if (!value)
            return false;
        values->push_back(*value);
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Appended only to the messages for unknown options; a value out of range reports its own bounds
// instead.
constexpr const char* kSeeHelp = "; fenmarch-qw-farm --help lists the options";

} // namespace

// Returns a string literal, so the pointer stays valid for the whole run.
const char* FarmUsage()
{
    return R"(Usage: fenmarch-qw-farm [options]
Stand-in QuakeWorld masters, servers and proxies on 127.0.0.1. Prints "master ADDRESS",
"server ADDRESS BEHAVIOUR DELAY_MS" and "proxy ADDRESS DELAY_MS" lines (with --qtv also
"stream ADDRESS KIND" and "relay ADDRESS KIND", with --leaving-player "full ADDRESS"), then
"ready"; ends on SIGTERM or SIGINT, or after --lifetime. Delays and pings are in
milliseconds.

Servers:
  --servers N               stand-in servers, up to 20000 (default 20)
  --seed S                  what they hold and which of them misbehave (default 1)
  --delay MIN-MAX           each server's reply delay, drawn from this range (default 5-150)
  --delays MS,MS,...        the delays of the first servers, in the masters' order
  --ping-jitter MS,MS,...   every server answers its pings after its delay plus these in
                            turn, from the first again after the last (status: the delay)
  --silent-percent P        servers that answer nothing (default 0)
  --damaged-percent P       servers that answer status with a damaged reply, twice
  --retry-percent P         servers that ignore their first status query
  --old-percent P           servers that answer every status query as plain "status"
  --stray                   each reply is sent first from a socket nobody asked
  --joining-player SECONDS  after that long one more player is on every server (0: never)
  --leaving-player SECONDS  one more server, full of players and of spectators, listed
                            after the others and printed as "full ADDRESS"; after that long
                            one of its players leaves (0: no such server)

Masters:
  --masters M               masters, each listing every server and proxy, up to 16
                            (default 1)
  --silent-masters K        the last K masters never answer (default 0)
  --entries-per-datagram N  list entries per datagram (default: as many as one holds)
  --junk-entries            the lists also hold entries a browser must drop, and repeats
  --master-flood SECONDS    masters send empty lists after their answer for that long

Proxies:
  --proxies N               stand-in proxies, up to 64 (default 0)
  --proxy-delay MS          their reply delay (default 10)
  --proxy-reports MIN-MAX   the pings they report for servers and proxies (default 5-80)

QTV:
  --qtv                     the first servers carry QTV streams and answer qtvusers, and the
                            masters list one QTV relay of each kind after the proxies

  --lifetime SECONDS        end after this long (default 600)
  --help                    show this help and end
  --version                 show the version and end
)";
}

std::optional<FarmOptions> ParseFarmOptions(const std::vector<std::string>& arguments,
                                            std::string* error)
{
    FarmOptions options;
    struct NumberOption {
        const char* name;
        int* target;
        int min;
        int max;
    };
    // Read as an int so it fits the table's int targets, and copied into the unsigned options.seed
    // only after every check has passed.
    int seed = 1;
    // Each entry ties an option name to the field it writes and its inclusive bounds. A repeated
    // option overwrites its field, so the last occurrence wins.
    const NumberOption numbers[] = {
        {"--servers", &options.servers, 0, 20000},
        {"--seed", &seed, 0, 1 << 30},
        {"--silent-percent", &options.silentPercent, 0, 100},
        {"--lifetime", &options.lifetimeSeconds, 1, 86400},
        {"--masters", &options.masters, 1, 16},
        {"--silent-masters", &options.silentMasters, 0, 16},
        {"--damaged-percent", &options.damagedPercent, 0, 100},
        {"--old-percent", &options.oldPercent, 0, 100},
        {"--retry-percent", &options.retryPercent, 0, 100},
        {"--entries-per-datagram", &options.entriesPerDatagram, 1, kMaxEntriesPerDatagram},
        {"--master-flood", &options.masterFloodSeconds, 0, 600},
        {"--proxies", &options.proxies, 0, 64},
        {"--proxy-delay", &options.proxyDelayMs, 0, 60000},
        {"--joining-player", &options.joiningPlayerSeconds, 0, 86400},
        {"--leaving-player", &options.leavingPlayerSeconds, 0, 86400},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Options that take no value are matched before the value check, so --help and --version
        // are found anywhere. Parsing still continues, so a bad option after them still fails the
        // whole parse.
        if (name == "--stray") {
            options.stray = true;
            continue;
        }
        if (name == "--junk-entries") {
            options.junkEntries = true;
            continue;
        }
        if (name == "--qtv") {
            options.qtv = true;
            continue;
        }
        if (name == "--help") {
            options.help = true;
            continue;
        }
        if (name == "--version") {
            options.version = true;
            continue;
        }
        // Every other name needs a following word, and an unknown name at the very end lands here,
        // hence one message for both cases.
        if (i + 1 >= arguments.size()) {
            *error = "unknown option or missing value: \"" + name + '"' + kSeeHelp;
            return std::nullopt;
        }
        // The word is consumed even if the name turns out to be unknown, so an unknown option also
        // swallows the word after it.
        const std::string& value = arguments[++i];
        bool known = false;
        for (const NumberOption& option : numbers) {
            if (name != option.name)
                continue;
            known = true;
            const std::optional<int> number = ParseNumber(value, option.min, option.max);
            if (!number) {
                *error = name + ": \"" + value + "\" is not a number from " +
                         std::to_string(option.min) + " to " + std::to_string(option.max);
                return std::nullopt;
            }
            *option.target = *number;
        }
        if (name == "--delay") {
            known = true;
            if (!ParseRange(value, 60000, &options.delayMinMs, &options.delayMaxMs)) {
                *error = "--delay: \"" + value + "\" is not MIN-MAX in milliseconds";
                return std::nullopt;
            }
        }
        if (name == "--proxy-reports") {
            known = true;
            if (!ParseRange(value, 30000, &options.proxyReportMinMs, &options.proxyReportMaxMs)) {
                *error = "--proxy-reports: \"" + value + "\" is not MIN-MAX in milliseconds " +
                         "up to 30000";
                return std::nullopt;
            }
        }
        if (name == "--delays") {
            known = true;
            if (!ParseList(value, 60000, &options.delaysMs)) {
                *error = "--delays: \"" + value + "\" is not a list such as 520,10,30 of " +
                         "milliseconds";
                return std::nullopt;
            }
        }
        if (name == "--ping-jitter") {
            known = true;
            if (!ParseList(value, 60000, &options.pingJitterMs)) {
                *error = "--ping-jitter: \"" + value + "\" is not a list such as 0,40,20 of " +
                         "milliseconds";
                return std::nullopt;
            }
        }
        if (!known) {
            *error = "unknown option \"" + name + '"' + kSeeHelp;
            return std::nullopt;
        }
    }
    // Done after the loop so order does not matter: --silent-masters 3 --masters 4 passes.
    if (options.silentMasters > options.masters) {
        *error = "--silent-masters is more than --masters";
        return std::nullopt;
    }
    // Each server gets at most one misbehaviour, so the four shares must fit within 100 together;
    // 40 + 30 + 20 + 20 = 110 is refused.
    if (options.silentPercent + options.damagedPercent + options.retryPercent + options.oldPercent >
        100) {
        *error = "silent, damaged, retry and old percentages add up to more than 100";
        return std::nullopt;
    }
    // --delays fixes the delays of the first servers, so it may name no more delays than there are
    // servers.
    if (options.delaysMs.size() > static_cast<std::size_t>(options.servers)) {
        *error = "--delays gives " + std::to_string(options.delaysMs.size()) + " delays for " +
                 std::to_string(options.servers) + " servers";
        return std::nullopt;
    }
    // A proxy's ping list holds every server and every other proxy, servers + proxies - 1 entries.
    // It must fit kMaxPingEntries = (65507 - 5) / 8 = 8187, so 8000 servers with 200 proxies (8199
    // entries) fail.
    if (options.proxies > 0 && options.servers + options.proxies - 1 > kMaxPingEntries) {
        *error = "with proxies, at most " + std::to_string(kMaxPingEntries + 1) +
                 " servers and proxies: a proxy's ping list must fit one datagram";
        return std::nullopt;
    }
    options.seed = static_cast<unsigned>(seed);
    return options;
}

} // namespace qwfarm
