#include "farm_options.h"

#include <charconv>

namespace qwfarm {

namespace {

std::optional<int> ParseNumber(const std::string& text, int min, int max)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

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
    int seed = 1;
    const NumberOption numbers[] = {
        {"--servers", &options.servers, 0, 20000},
        {"--seed", &seed, 0, 1 << 30},
        {"--silent-percent", &options.silentPercent, 0, 100},
        {"--lifetime", &options.lifetimeSeconds, 1, 86400},
        {"--masters", &options.masters, 1, 16},
        {"--silent-masters", &options.silentMasters, 0, 16},
        {"--damaged-percent", &options.damagedPercent, 0, 100},
        {"--retry-percent", &options.retryPercent, 0, 100},
        {"--entries-per-datagram", &options.entriesPerDatagram, 1, kMaxEntriesPerDatagram},
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--stray") {
            options.stray = true;
            continue;
        }
        if (name == "--junk-entries") {
            options.junkEntries = true;
            continue;
        }
        if (name == "--letter-spectators") {
            options.letterSpectators = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            *error = "unknown option or missing value: " + name;
            return std::nullopt;
        }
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
            const std::size_t dash = value.find('-');
            const auto min = ParseNumber(value.substr(0, dash), 0, 60000);
            const auto max = dash == std::string::npos
                                 ? std::nullopt
                                 : ParseNumber(value.substr(dash + 1), 0, 60000);
            if (!min || !max || *min > *max) {
                *error = "--delay: \"" + value + "\" is not MIN-MAX in milliseconds";
                return std::nullopt;
            }
            options.delayMinMs = *min;
            options.delayMaxMs = *max;
        }
        if (!known) {
            *error = "unknown option " + name;
            return std::nullopt;
        }
    }
    if (options.silentMasters > options.masters) {
        *error = "--silent-masters is more than --masters";
        return std::nullopt;
    }
    if (options.silentPercent + options.damagedPercent + options.retryPercent > 100) {
        *error = "silent, damaged and retry percentages add up to more than 100";
        return std::nullopt;
    }
    options.seed = static_cast<unsigned>(seed);
    return options;
}

} // namespace qwfarm
