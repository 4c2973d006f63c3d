/*
 * Generates repeatable content for a farm of game servers and proxies, and renders it as the byte
 * strings they send back to queries. MakeServerContent draws one server's serverinfo, clients and
 * counts from a seed and an index. AddLatecomer, RemoveLastPlayer and AddStreams then alter that
 * ServerContent, and StatusReply or QtvUsersReply turn it into a reply. ProxyStatusReply and
 * PingStatusReply build proxy replies straight from their arguments, with no ServerContent. Damage
 * corrupts any finished reply in a way chosen by an index, and each generator seeds its own
 * mt19937 from its arguments, so the same inputs give the same output.
 */
#include "farm_content.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace qwfarm {

namespace {

using Random = std::mt19937;

// Inclusive at both ends, and min must not exceed max, so callers keep any computed max at or
// above min.
int Between(Random& random, int min, int max)
{
    return std::uniform_int_distribution<int>(min, max)(random);
}

bool Chance(Random& random, int percent)
{
    // Draws 0 to 99, so percent 30 is true for 30 of the 100 values; 0 is never true and 100
    // always is.
    return Between(random, 0, 99) < percent;
}

template <typename T, std::size_t N> const T& Pick(Random& random, const std::array<T, N>& items)
{
    // Picks a uniform index over the whole array; N is converted to int, so arrays passed here
    // must stay small.
    return items[static_cast<std::size_t>(Between(random, 0, static_cast<int>(N) - 1))];
}

// The coloured form of a text: the high bit set on every byte.
std::string Coloured(std::string_view text)
{
    std::string out(text);
    // For example 'a' (0x61) becomes 0xE1, and bytes already above 0x7F stay as they are.
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    return out;
}

// A number in the gold digits (18 to 27), between the game's brackets (16 and 17).
std::string GoldNumber(int number)
{
    std::string out = "\x10";
    // Each decimal digit becomes 18 plus its value, so 42 gives the bytes 16, 22, 20, 17.
    for (char digit : std::to_string(number))
        out += static_cast<char>(18 + (digit - '0'));
    return out + "\x11";
}

// Places feed server host names in HostName and the relay host name in ProxyStatusReply.
constexpr std::array<std::string_view, 10> kPlaces = {
    "Fenmarch", "Saltmarsh", "Reedbed",  "Heronry",    "Lowfield",
    "Mireside", "Dykeworth", "Eelbrook", "Sedge Moor", "Flatwater",
};
constexpr std::array<std::string_view, 6> kStyles = {
    "Team DM", "Practice", "Clan Arena", "Open", "Deathmatch", "Classic",
};
// Used by qw and ktx servers; fortress servers draw from kFortressMaps instead.
constexpr std::array<std::string_view, 11> kDeathmatchMaps = {
    "dm2", "dm3", "dm4", "dm6", "e1m2", "aerowalk", "ztndm3", "schloss", "ultrav", "skull", "start",
};
constexpr std::array<std::string_view, 4> kFortressMaps = {"2fort5r", "well6", "rock1", "canalzon"};
constexpr std::array<std::string_view, 16> kPlayerNames = {
    "reed", "heron",  "bittern", "marshal", "grebe", "snipe",  "teal",   "wader",
    "coot", "dunlin", "plover",  "godwit",  "ruff",  "avocet", "curlew", "stint",
};
constexpr std::array<std::string_view, 4> kTeamNames = {"red", "blue", "mud", "silt"};
constexpr std::array<std::string_view, 4> kSkins = {"base", "female", "tf_sold", "tf_demo"};
// kOldVersions go to qw and fortress servers, and kMatchVersions go to ktx servers.
constexpr std::array<std::string_view, 3> kOldVersions = {"QWSV 2.40", "QWSV 2.33", "QWSV 0.36"};
constexpr std::array<std::string_view, 2> kMatchVersions = {"MVDSV 0.35", "MVDSV 0.36"};

// What a ktx server is set up for: its mode, slots and teamplay.
struct Match {
    std::string_view name; // in host names
    std::string_view mode;
    // Sets the maxclients key, and the player count whenever a match is counting down or running.
    int maxClients;
    // A nonzero value makes MakeServerContent give every player a team name.
    int teamplay;
};
// Deathmatch and FFA share the mode "ffa" and differ only in name and slots, so the mode key alone
// cannot tell them apart.
constexpr std::array<Match, 6> kMatches = {{
    {"Duel", "duel", 2, 0},
    {"2on2", "2on2", 4, 2},
    {"4on4", "4on4", 8, 2},
    {"FFA", "ffa", 16, 0},
    {"Deathmatch", "ffa", 24, 0},
    {"CTF", "ctf", 16, 2},
}};

// A place and `style`, decorated in one of several ways.
std::string HostName(Random& random, int index, std::string_view style)
{
    // Case 1 draws a second place and colours it, so its place need not match name's. Cases 3 and
    // 4 both fall to the plain name, which gives it two chances in five.
    std::string name = std::string(Pick(random, kPlaces)) + " " + std::string(style);
    switch (Between(random, 0, 4)) {
    case 0:
        // index % 100 keeps the gold number to two digits at most, so index 1234 gives 34.
        return name + " " + GoldNumber(index % 100);
    case 1:
        return Coloured(Pick(random, kPlaces)) + " " + std::string(style);
    case 2:
        return "\x1D\x1E\x1F " + name + " \x1D\x1E\x1F";
    default:
        return name;
    }
}

std::string PlayerName(Random& random)
{
    const std::string base(Pick(random, kPlayerNames));
    // Cases 3 to 5 all give the plain name, so half the names come out undecorated.
    switch (Between(random, 0, 5)) {
    case 0:
        return Coloured(base);
    case 1:
        return "\x10" + base + "\x11";
    case 2:
        // The 0x8D byte is followed by a single gold digit from 1 to 9.
        return base + "\x8D" + GoldNumber(Between(random, 1, 9));
    default:
        return base;
    }
}

// Players: a quarter of the servers empty, some full, the others in between.
int PlayerCount(Random& random, int maxClients)
{
    const int fill = Between(random, 0, 99);
    // fill 0 to 24 gives an empty server (25%), 25 to 39 a full one (15%), and the rest 1 to
    // maxClients - 1. For example, fill 30 with maxClients 8 gives 8. maxClients must be at least
    // 2 for the last range to hold any value.
    return fill < 25 ? 0 : fill < 40 ? maxClients : Between(random, 1, maxClients - 1);
}

// Writes "\key\value" with nothing after it, so successive calls chain into one info string. Keys
// and values must hold no backslash, or the pairs would misalign when read back.
void AppendInfo(std::string& out, std::string_view key, const std::string& value)
{
    out += '\\';
    out += key;
    out += '\\';
    out += value;
}

} // namespace

// Good codes in either case, and the ones a browser must ignore: padded, three letters,
// digits, empty, and a code no country has.
constexpr std::array<std::string_view, 14> kCountryCodes{
    "se", "de", "NL", "fi", "us", "ca", "br", "jp", "au", " pl ", "gbr", "12", "", "zz"};

// Every draw except the country code comes from one stream in a fixed order. Adding, removing or
// reordering a draw therefore changes every later value of that server.
ServerContent MakeServerContent(unsigned seed, int index)
{
    // The multiplier plus the index gives each server of one seed its own seed; the unsigned
    // arithmetic wraps.
    Random random(seed * 1000003u + static_cast<unsigned>(index));
    const int gameKind = Between(random, 0, 9); // 0-2 qw, 3-8 ktx, 9 fortress
    // The draws split 3:6:1, so gameKind 5, for example, gives ktx.
    const std::string gameDir = gameKind < 3 ? "qw" : gameKind < 9 ? "ktx" : "fortress";
    // Drawn before the branch, so both kinds of server consume these two draws first.
    const int maxSpectators = Pick(random, std::array<int, 4>{2, 4, 8, 12});
    const int timeLimit = Pick(random, std::array<int, 3>{10, 15, 20});

    ServerContent content;
    std::string& info = content.serverInfo;
    bool bot = false;
    int teamplay = 0;
    if (gameDir == "ktx") {
        const Match& match = Pick(random, kMatches);
        AppendInfo(info, "hostname", HostName(random, index, match.name));
        teamplay = match.teamplay;
        // A match being played fills the server; in standby, players come and go.
        const int state = Between(random, 0, 2);
        // In state 0 a Duel has 0 or 1 players; in states 1 and 2 it has exactly 2.
        content.players = state == 0 ? Between(random, 0, match.maxClients - 1) : match.maxClients;
        // Only ktx servers can get a bot, and it later takes one spectator slot and the first user
        // id.
        bot = Chance(random, 30);
        AppendInfo(info, "map", std::string(Pick(random, kDeathmatchMaps)));
        AppendInfo(info, "maxclients", std::to_string(match.maxClients));
        AppendInfo(info, "maxspectators", std::to_string(maxSpectators));
        AppendInfo(info, "deathmatch", Chance(random, 50) ? "1" : "3");
        AppendInfo(info, "teamplay", std::to_string(teamplay));
        AppendInfo(info, "timelimit", std::to_string(timeLimit));
        AppendInfo(info, "fraglimit", "0");
        AppendInfo(info, "*gamedir", gameDir);
        AppendInfo(info, "*version", std::string(Pick(random, kMatchVersions)));
        AppendInfo(info, "ktxver", Chance(random, 50) ? "1.42" : "1.44");
        // State 2 reports a time from 1 up to the timelimit drawn above, so timelimit 15 gives "1
        // min left" to "15 min left".
        AppendInfo(info, "status",
                   state == 0   ? "Standby"
                   : state == 1 ? "Countdown"
                                : std::to_string(Between(random, 1, timeLimit)) + " min left");
        switch (Between(random, 0, 2)) { // the mode's key, or none
        case 0:
            AppendInfo(info, "mode", std::string(match.mode));
            break;
        case 1:
            AppendInfo(info, "ktxmode", std::string(match.mode));
            break;
        default:
            break;
        }
    } else {
        const bool fortress = gameDir == "fortress";
        AppendInfo(info, "hostname", HostName(random, index, Pick(random, kStyles)));
        const int maxClients = Pick(random, std::array<int, 7>{2, 4, 8, 12, 16, 24, 32});
        // || binds tighter than ?:, so fortress servers always get teamplay 2 and other servers
        // toss a coin.
        teamplay = fortress || Chance(random, 50) ? 2 : 0;
        content.players = PlayerCount(random, maxClients);
        AppendInfo(
            info, "map",
            std::string(fortress ? Pick(random, kFortressMaps) : Pick(random, kDeathmatchMaps)));
        AppendInfo(info, "maxclients", std::to_string(maxClients));
        AppendInfo(info, "maxspectators", std::to_string(maxSpectators));
        // Plain qw servers report deathmatch 1 to 4, while fortress servers always report 3.
        AppendInfo(info, "deathmatch", fortress ? "3" : std::to_string(Between(random, 1, 4)));
        AppendInfo(info, "teamplay", std::to_string(teamplay));
        AppendInfo(info, "timelimit", std::to_string(timeLimit));
        AppendInfo(info, "fraglimit", "0");
        AppendInfo(info, "*gamedir", gameDir);
        AppendInfo(info, "*version", std::string(Pick(random, kOldVersions)));
    }
    // A stream of its own, so that the rest of a server's content stays as it was.
    Random place(seed * 7919u + static_cast<unsigned>(index) + 0x5EEDu);
    // Half the servers get a countrycode, picked from the full list, including the codes a browser
    // must reject.
    if (Chance(place, 50))
        AppendInfo(info, "countrycode", std::string(Pick(place, kCountryCodes)));
    // The bot sits among the spectators, so with maxspectators 2 and a bot only one more spectator
    // fits.
    const int spectatorRoom = maxSpectators - (bot ? 1 : 0);
    // This draw comes from random, not place, so it follows the branch's draws. The count is
    // either 0 or from 1 to min(3, room).
    content.spectators = Chance(random, 30) ? Between(random, 1, std::min(3, spectatorRoom)) : 0;

    // The ids start somewhere from 1 to 401 and rise by one per client in list order: bot, then
    // players, then spectators.
    int userId = 1 + Between(random, 0, 400);
    if (bot)
        content.clients.push_back({Client::Kind::Bot, userId++, 0, Between(random, 0, 60), 10,
                                   "[ServeMe]", "", 0, 0, ""});
    // firstTeam is 0 or 2, which fixes red/blue or mud/silt for the whole server, so a teamplay
    // server shows exactly two teams.
    const std::size_t firstTeam = static_cast<std::size_t>(Between(random, 0, 1)) * 2;
    for (int i = 0; i < content.players; ++i) {
        // The elements of a braced initialiser are evaluated left to right, so the draws happen in
        // field order. Frags can be as low as -5.
        Client player{Client::Kind::Player,
                      userId++,
                      Between(random, -5, 80),
                      Between(random, 0, 60),
                      Between(random, 12, 180),
                      PlayerName(random),
                      std::string(Pick(random, kSkins)),
                      Between(random, 0, 13),
                      Between(random, 0, 13),
                      ""};
        // On other servers team stays empty, which StatusReply prints as "" under kTeams.
        if (teamplay != 0)
            player.team = kTeamNames[firstTeam + static_cast<std::size_t>(Between(random, 0, 1))];
        content.clients.push_back(std::move(player));
    }
    // Spectators carry no skin, colours or team.
    for (int i = 0; i < content.spectators; ++i)
        content.clients.push_back({Client::Kind::Spectator, userId++, 0, Between(random, 0, 60),
                                   Between(random, 12, 180), PlayerName(random), "", 0, 0, ""});
    return content;
}

void AddLatecomer(ServerContent& content)
{
    // The new id is one past the highest id present, or 1 on an empty server, so it never repeats
    // an existing one.
    int userId = 1;
    for (const Client& client : content.clients)
        userId = std::max(userId, client.userId + 1);
    content.clients.push_back(
        {Client::Kind::Player, userId, 0, 0, 25, "latecomer", "base", 4, 4, ""});
    // players counts only Player entries, which matches the decrement in RemoveLastPlayer.
    ++content.players;
}

// Makes no random draws. The two players fill maxclients 2, and the bot plus one spectator fill
// maxspectators 2, yet spectators counts only the one.
ServerContent FullServerContent()
{
    ServerContent content;
    std::string& info = content.serverInfo;
    AppendInfo(info, "hostname", "Heronry Full House");
    AppendInfo(info, "map", "dm6");
    AppendInfo(info, "maxclients", "2");
    AppendInfo(info, "maxspectators", "2");
    AppendInfo(info, "deathmatch", "3");
    AppendInfo(info, "teamplay", "0");
    AppendInfo(info, "timelimit", "10");
    AppendInfo(info, "*gamedir", "ktx");
    AppendInfo(info, "*version", "MVDSV 0.36");
    AppendInfo(info, "mode", "duel");
    AppendInfo(info, "status", "8 min left");
    content.clients = {
        {Client::Kind::Bot, 1, 0, 40, 10, "[ServeMe]", "", 0, 0, ""},
        {Client::Kind::Player, 2, 12, 9, 25, "reed", "base", 4, 4, ""},
        {Client::Kind::Player, 3, 9, 9, 31, "hoern", "base", 13, 13, ""},
        {Client::Kind::Spectator, 4, 0, 5, 40, "egret", "", 0, 0, ""},
    };
    // As in MakeServerContent, these counts leave out the bot.
    content.players = 2;
    content.spectators = 1;
    return content;
}

void RemoveLastPlayer(ServerContent& content)
{
    // Walks from the back so that the last Player goes, passing over any spectators or bot after
    // it. With no player, nothing changes.
    for (auto client = content.clients.rbegin(); client != content.clients.rend(); ++client) {
        if (client->kind == Client::Kind::Player) {
            // std::next(client).base() is the forward iterator to the same element, which erase
            // needs.
            content.clients.erase(std::next(client).base());
            --content.players;
            return;
        }
    }
}

std::string StatusReply(const ServerContent& content, int flags)
{
    // With none of the content bits set, such as flags 0 or flags 8 alone, the reply falls back to
    // serverinfo plus players.
    if ((flags & (kServerInfo | kPlayers | kSpectators | kTeams | kStreams)) == 0)
        flags = kPlainStatus;
    // Four 0xFF bytes and then 'n' form the header that every reply here starts with.
    std::string out = "\xFF\xFF\xFF\xFFn";
    if (flags & kServerInfo) {
        out += content.serverInfo;
        out += '\n';
    }
    for (const Client& client : content.clients) {
        const bool watches = client.kind != Client::Kind::Player;
        if (!(flags & (watches ? kSpectators : kPlayers)))
            continue;
        const bool marked = watches && !(flags & kSpectatorsAsPlayers);
        out += std::to_string(client.userId);
        out += ' ';
        out += !watches ? std::to_string(client.frags) : marked ? "-9999" : "S";
        out += ' ';
        out += std::to_string(client.minutes);
        out += ' ';
        out += std::to_string(marked ? -client.ping : client.ping);
        out += marked ? " \"\\s\\" : " \"";
        out += client.name;
        out += "\" \"";
        out += client.skin;
        out += "\" ";
        out += std::to_string(client.topColor);
        out += ' ';
        out += std::to_string(client.bottomColor);
        if (flags & kTeams) {
            out += " \"";
            out += client.team;
            out += '"';
        }
        out += '\n';
    }
    // The conditional yields a vector temporary either way, and the range-for keeps it alive
    // through the loop.
    for (const Stream& stream : flags& kStreams ? content.streams : std::vector<Stream>()) {
        out += "qtv " + std::to_string(stream.id) + " \"" + stream.title + "\" \"" +
               stream.address + "\" " + std::to_string(stream.viewers) + '\n';
    }
    // The trailing zero byte ends the reply, and Damage case 4 looks for it.
    out += '\0';
    return out;
}

const char* StreamKindName(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Watched:
        return "watched";
    case StreamKind::NoAddress:
        return "no-address";
    case StreamKind::SilentViewers:
        return "silent-viewers";
    case StreamKind::Many:
        return "many";
    }
    // Reached only for a value outside the four enumerators.
    return "?";
}

void AddStreams(ServerContent& content, StreamKind kind, std::uint16_t relayPort)
{
    const std::string relay = "@127.0.0.1:" + std::to_string(relayPort);
    switch (kind) {
    case StreamKind::Watched:
        // The viewer counts 3 and 0 match the number of names listed.
        content.streams = {{1,
                            "Heronry Final: reed vs heron",
                            "3" + relay,
                            3,
                            {"bittern", Coloured("grebe"), "snipe"}},
                           {2, "Saltmarsh Practice", "7" + relay, 0, {}}};
        break;
    case StreamKind::NoAddress:
        content.streams = {{1, "Lowfield Open", "", 2, {"teal", "coot"}}};
        break;
    case StreamKind::SilentViewers:
        content.streams = {{1, "Mireside Duel", "5" + relay, 1, {"dunlin"}}};
        // Only this kind turns answersViewers off; the other kinds leave it as it was.
        content.answersViewers = false;
        break;
    case StreamKind::Many: {
        const std::string junk[] = {"x" + relay,          "3@127.0.0.1",  "3@bad host:1",
                                    "1234567890" + relay, "\xB3" + relay, "3@127.0.0.1:99999"};
        for (int id = 1; id <= 10; ++id) {
            const std::size_t j = static_cast<std::size_t>(id - 1);
            content.streams.push_back({id,
                                       "Sedge Moor " + std::to_string(id),
                                       j < std::size(junk) ? junk[j] : std::to_string(id) + relay,
                                       id,
                                       {}});
        }
        // Index 1 holds the stream with id 2.
        content.streams[1].title = "Final \"reed\" \x01\x7F\xE8igh";
        // Stream 1 reports 1 viewer but lists 70 names.
        for (int i = 1; i <= 70; ++i)
            content.streams[0].viewerNames.push_back("viewer" + std::to_string(i));
        break;
    }
    }
}

std::string QtvUsersReply(const ServerContent& content)
{
    std::string out = "\xFF\xFF\xFF\xFFn";
    // Writes a line for every stream, including one with no viewers; answersViewers is not
    // consulted here.
    for (const Stream& stream : content.streams) {
        out += "qtvusers " + std::to_string(stream.id);
        for (const std::string& name : stream.viewerNames)
            out += " \"" + name + '"';
        out += '\n';
    }
    out += '\0';
    return out;
}

std::string ProxyStatusReply(unsigned seed, int index)
{
    // The added constant keeps this stream apart from a server's with the same seed and index.
    Random random(seed * 1000003u + 0x9E3779B9u + static_cast<unsigned>(index));
    std::string out = "\xFF\xFF\xFF\xFFn";
    AppendInfo(out, "*version", "qwfwd 1.40-dev");
    AppendInfo(out, "maxclients", "128");
    AppendInfo(out, "hostname",
               std::string(Pick(random, kPlaces)) + " Relay #" + std::to_string(index + 1));
    out += '\n';
    // Draws 0 to 4 clients, with consecutive ids starting from 1 to 51.
    const int clients = Between(random, 0, 4);
    int userId = 1 + Between(random, 0, 50);
    for (int i = 0; i < clients; ++i)
        out += std::to_string(userId++) + " 0 " + std::to_string(Between(random, 0, 60)) +
               " 666 \"" + PlayerName(random) + "\" \"\" 0 0\n";
    out += '\0';
    return out;
}

std::string PingStatusReply(unsigned seed, int proxy, std::size_t self,
                            const std::vector<PingTarget>& targets, int minMs, int maxMs)
{
    std::string out = "\xFF\xFF\xFF\xFFn";
    // Eight bytes per entry; skipping self leaves a little spare room.
    out.reserve(out.size() + targets.size() * 8);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == self)
            continue;
        const PingTarget& target = targets[i];
        // A hash of seed, proxy and target, so that each pair keeps its ping whatever the
        // size of the farm.
        std::uint64_t mix = (std::uint64_t(seed) << 32) ^ (std::uint64_t(proxy) << 20) ^ i;
        // The shift-xor-multiply rounds spread every input bit across the 64-bit value before the
        // modulo.
        mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ull;
        mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBull;
        mix ^= mix >> 31;
        const int span = maxMs - minMs + 1;
        // minMs 20 and maxMs 80 give a span of 61 and pings from 20 to 80. An unreachable target's
        // -1 becomes 0xFFFF after the cast below.
        const int ping =
            target.reachable ? minMs + static_cast<int>(mix % std::uint64_t(span)) : -1;
        const auto ms = static_cast<std::uint16_t>(ping);
        // The address bytes go out as stored, then the port and the ping low byte first, whatever
        // the host's byte order.
        const char entry[8] = {
            static_cast<char>(target.address[0]),  static_cast<char>(target.address[1]),
            static_cast<char>(target.address[2]),  static_cast<char>(target.address[3]),
            static_cast<char>(target.port & 0xFF), static_cast<char>(target.port >> 8),
            static_cast<char>(ms & 0xFF),          static_cast<char>(ms >> 8)};
        out.append(entry, sizeof entry);
    }
    return out;
}

std::string Damage(const std::string& reply, int index)
{
    // Seeded from index alone, so the same reply and index always get the same damage.
    Random random(static_cast<unsigned>(index) * 7919u + 17u);
    switch (index % 6) {
    case 0: // cut short anywhere, perhaps inside the header
        // Keeps a prefix from 0 bytes up to all but the last byte.
        return reply.substr(
            0, static_cast<std::size_t>(Between(random, 0, static_cast<int>(reply.size()) - 1)));
    case 1: // a wrong reply type
        // Replaces the first five bytes, the header and its type letter, and keeps the rest.
        return "\xFF\xFF\xFF\xFFx" + reply.substr(5);
    case 2: { // zero bytes inside
        std::string out = reply;
        // Eight positions after the header become zero, and the same position can be hit more than
        // once.
        for (int i = 0; i < 8; ++i)
            out[static_cast<std::size_t>(Between(random, 5, static_cast<int>(out.size()) - 1))] =
                '\0';
        return out;
    }
    case 3: { // oversized: thousands of rules and clients
        // Keeps everything up to the first newline, then pads rules past 30000 bytes and client
        // lines past 60000 bytes in total.
        std::string out = reply.substr(0, reply.find('\n'));
        for (int i = 0; out.size() < 30000; ++i)
            out += "\\key" + std::to_string(i) + "\\" + std::string(20, 'v');
        out += '\n';
        while (out.size() < 60000)
            out += "1 2 3 4 \"" + std::string(30, '\xC1') + "\" \"base\" 4 4\n";
        return out;
    }
    // The cut falls at the first zero byte, which in a StatusReply is its terminator, so the
    // garbage ends the reply with no terminator after it.
    case 4: // garbled client lines (before the ending zero byte): missing fields, words for
            // numbers, open quotes
        return reply.substr(0, reply.find('\0')) +
               "x y z\n7\n8 nine ten 11 \"open quote\n12 1 2 3 \"a\" \"b\" c d \"\n" +
               "99999999999999999999 1 1 1 \"big\"\n\"\"\"\"\n";
    default: // the header alone
        return "\xFF\xFF\xFF\xFFn";
    }
}

} // namespace qwfarm
