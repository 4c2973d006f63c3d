#include "farm_content.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace qwfarm {

namespace {

using Random = std::mt19937;

int Between(Random& random, int min, int max)
{
    return std::uniform_int_distribution<int>(min, max)(random);
}

bool Chance(Random& random, int percent)
{
    return Between(random, 0, 99) < percent;
}

template <typename T, std::size_t N> const T& Pick(Random& random, const std::array<T, N>& items)
{
    return items[static_cast<std::size_t>(Between(random, 0, static_cast<int>(N) - 1))];
}

// The coloured form of a text: the high bit set on every byte.
std::string Coloured(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    return out;
}

// A number in the gold digits (18 to 27), between the game's brackets (16 and 17).
std::string GoldNumber(int number)
{
    std::string out = "\x10";
    for (char digit : std::to_string(number))
        out += static_cast<char>(18 + (digit - '0'));
    return out + "\x11";
}

constexpr std::array<std::string_view, 10> kPlaces = {
    "Fenmarch", "Saltmarsh", "Reedbed",  "Heronry",    "Lowfield",
    "Mireside", "Dykeworth", "Eelbrook", "Sedge Moor", "Flatwater",
};
constexpr std::array<std::string_view, 8> kModes = {
    "Duel", "FFA", "2on2", "4on4", "Team DM", "Practice", "Clan Arena", "Open",
};
constexpr std::array<std::string_view, 11> kDeathmatchMaps = {
    "dm2", "dm3", "dm4", "dm6", "e1m2", "aerowalk", "ztndm3", "schloss", "ultrav", "skull", "start",
};
constexpr std::array<std::string_view, 4> kFortressMaps = {"2fort5r", "well6", "rock1", "canalzon"};
constexpr std::array<std::string_view, 16> kPlayerNames = {
    "reed", "heron",  "bittern", "marshal", "grebe", "snipe",  "teal",   "wader",
    "coot", "dunlin", "plover",  "godwit",  "ruff",  "avocet", "curlew", "stint",
};
constexpr std::array<std::string_view, 4> kTeams = {"red", "blue", "mud", "silt"};
constexpr std::array<std::string_view, 4> kSkins = {"base", "female", "tf_sold", "tf_demo"};
constexpr std::array<std::string_view, 3> kVersions = {"QWSV 2.40", "QWSV 2.33", "QWSV 0.36"};

std::string HostName(Random& random, int index)
{
    std::string name = std::string(Pick(random, kPlaces)) + " " + std::string(Pick(random, kModes));
    switch (Between(random, 0, 4)) {
    case 0:
        return name + " " + GoldNumber(index % 100);
    case 1:
        return Coloured(Pick(random, kPlaces)) + " " + std::string(Pick(random, kModes));
    case 2:
        return "\x1D\x1E\x1F " + name + " \x1D\x1E\x1F";
    default:
        return name;
    }
}

std::string PlayerName(Random& random)
{
    const std::string base(Pick(random, kPlayerNames));
    switch (Between(random, 0, 5)) {
    case 0:
        return Coloured(base);
    case 1:
        return "\x10" + base + "\x11";
    case 2:
        return base + "\x8D" + GoldNumber(Between(random, 1, 9));
    default:
        return base;
    }
}

} // namespace

ServerContent MakeServerContent(unsigned seed, int index, bool letterSpectators)
{
    Random random(seed * 1000003u + static_cast<unsigned>(index));
    const int gameKind = Between(random, 0, 9); // 0-3 qw, 4-7 ktx, 8-9 fortress
    const std::string gameDir = gameKind < 4 ? "qw" : gameKind < 8 ? "ktx" : "fortress";
    const bool teams = gameDir == "fortress" || (gameDir == "ktx" && Chance(random, 50));
    const int maxClients = Pick(random, std::array<int, 7>{8, 12, 16, 20, 24, 26, 32});

    ServerContent content;
    const int fill = Between(random, 0, 99);
    content.players = fill < 25 ? 0 : fill < 40 ? maxClients : Between(random, 1, maxClients - 1);
    content.spectators = Chance(random, 30) ? Between(random, 1, 3) : 0;

    const std::string map(gameDir == "fortress" ? Pick(random, kFortressMaps)
                                                : Pick(random, kDeathmatchMaps));
    std::string& out = content.reply;
    out = "\xFF\xFF\xFF\xFFn";
    auto info = [&out](std::string_view key, const std::string& value) {
        out += '\\';
        out += key;
        out += '\\';
        out += value;
    };
    info("hostname", HostName(random, index));
    info("map", map);
    info("maxclients", std::to_string(maxClients));
    info("maxspectators", "8");
    info("deathmatch", gameDir == "fortress" ? "3" : std::to_string(Between(random, 1, 4)));
    info("teamplay", teams ? "2" : "0");
    info("timelimit", std::to_string(Pick(random, std::array<int, 3>{10, 15, 20})));
    info("fraglimit", "0");
    info("*gamedir", gameDir);
    info("*version", std::string(Pick(random, kVersions)));
    out += '\n';

    int userId = 1 + Between(random, 0, 400);
    for (int i = 0; i < content.players; ++i) {
        out += std::to_string(userId++) + " " + std::to_string(Between(random, -5, 80)) + " " +
               std::to_string(Between(random, 0, 60)) + " " +
               std::to_string(Between(random, 12, 180)) + " \"" + PlayerName(random) + "\" \"" +
               std::string(Pick(random, kSkins)) + "\" " + std::to_string(Between(random, 0, 13)) +
               " " + std::to_string(Between(random, 0, 13));
        if (teams)
            out += " \"" + std::string(Pick(random, kTeams)) + "\"";
        out += '\n';
    }
    for (int i = 0; i < content.spectators; ++i) {
        const std::string name = PlayerName(random);
        if (!Chance(random, 50) || !letterSpectators)
            out += std::to_string(userId++) + " -9999 " + std::to_string(Between(random, 0, 60)) +
                   " " + std::to_string(Between(random, 12, 180)) + " \"\\s\\" + name +
                   "\" \"\" 0 0\n";
        else
            out += std::to_string(userId++) + " S " + std::to_string(Between(random, 0, 60)) +
                   " S \"" + name + "\" \"\" 0 0\n";
    }
    return content;
}

std::string Damage(const std::string& reply, int index)
{
    Random random(static_cast<unsigned>(index) * 7919u + 17u);
    switch (index % 6) {
    case 0: // cut short anywhere, perhaps inside the header
        return reply.substr(
            0, static_cast<std::size_t>(Between(random, 0, static_cast<int>(reply.size()) - 1)));
    case 1: // a wrong reply type
        return "\xFF\xFF\xFF\xFFx" + reply.substr(5);
    case 2: { // zero bytes inside
        std::string out = reply;
        for (int i = 0; i < 8; ++i)
            out[static_cast<std::size_t>(Between(random, 5, static_cast<int>(out.size()) - 1))] =
                '\0';
        return out;
    }
    case 3: { // oversized: thousands of rules and clients
        std::string out = reply.substr(0, reply.find('\n'));
        for (int i = 0; out.size() < 30000; ++i)
            out += "\\key" + std::to_string(i) + "\\" + std::string(20, 'v');
        out += '\n';
        while (out.size() < 60000)
            out += "1 2 3 4 \"" + std::string(30, '\xC1') + "\" \"base\" 4 4\n";
        return out;
    }
    case 4: // garbled client lines: missing fields, words for numbers, open quotes
        return reply + "x y z\n7\n8 nine ten 11 \"open quote\n12 1 2 3 \"a\" \"b\" c d \"\n" +
               "99999999999999999999 1 1 1 \"big\"\n\"\"\"\"\n";
    default: // the header alone
        return "\xFF\xFF\xFF\xFFn";
    }
}

} // namespace qwfarm
