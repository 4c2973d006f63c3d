/*
 * Turns the datagrams of masters and game servers into addresses and ServerInfo fields, reading
 * the serverinfo as views into the datagram and copying a value only when it is kept.
 * ParseMasterReply walks fixed 6-byte entries. ParseStatusReply cuts the body at its first zero
 * byte and reads the first line through ReadServerInfo into a Rules table. From that table it
 * derives the mode, the proxy and relay flags and the country, then hands each further line to
 * ParseStreamLine or, failing that, ParseClientLine. ParseQtvUsersReply depends on the streams a
 * status reply already left in `info`, since it matches viewer lines to them by id.
 */
#include "servers/server_replies.h"

#include "servers/location_database.h"
#include "servers/qtv_target.h"
#include "servers/quake_text.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace fenmarch {

namespace {

constexpr QByteArrayView kMasterHeader("\xFF\xFF\xFF\xFF"
                                       "d\n");
// Status replies and qtvusers replies both begin with these bytes, so their content alone cannot
// tell them apart.
constexpr QByteArrayView kStatusHeader("\xFF\xFF\xFF\xFF"
                                       "n");
// A frag count at or below this marks a spectator, whose frags are then shown as 0.
constexpr int kSpectatorFrags = -999; // servers give spectators -9999
// Serverinfo pairs read at most, kept or not, so a hostile line costs little.
constexpr int kMaxInfoPairs = 512;
// A client whose readable name is exactly this counts as a bot and never as a spectator, whatever
// other signs it shows.
constexpr QLatin1StringView kBotName("[ServeMe]");

// The rules the browser reads from the serverinfo.
enum Rule {
    HostName,
    Map,
    MaxClients,
    MaxSpectators,
    GameDir,
    Version,
    MatchStatus,
    Mode,
    KtxMode,
    TeamPlay,
    // The mere presence of this key marks a proxy, whatever its value.
    ProxyMark,
    CountryCode,
    RuleCount
};
// Keys in the order of Rule: the key at position i belongs to rule i. A new rule must therefore be
// inserted at the same place in both lists, before RuleCount.
constexpr std::array<QByteArrayView, RuleCount> kRuleKeys = {
    "hostname", "map",  "maxclients", "maxspectators", "*gamedir", "*version",
    "status",   "mode", "ktxmode",    "teamplay",      "*qwfwd",   "countrycode",
};
// The first value of each rule in the serverinfo; views into the datagram.
using Rules = std::array<std::optional<QByteArrayView>, RuleCount>;

bool IsServerAddress(quint32 ip, quint16 port)
{
    const quint32 first = ip >> 24;
    return port != 0 && first != 0 && first < 224;
}

// An integer, or `fallback` for anything that is not one (or does not fit).
int ToInt(QByteArrayView text, int fallback = 0)
{
    // from_chars accepts a leading minus but no plus or blanks, so " 12" and "+3" give the
    // fallback. The whole text must be consumed, so "12x" gives it too, and so does a number out
    // of the range of int.
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// Reads a decimal number of one to `maxDigits` digits at `at`, up to `max`, and moves `at`
// past it.
std::optional<uint> ReadNumber(QStringView text, qsizetype& at, int maxDigits, uint max)
{
    // Stops at the first non-digit or after maxDigits digits: "1234" with 3 digits reads 123 and
    // leaves `at` on the 4, which the caller then meets where it expects a dot or the end. `at`
    // has moved even when nullopt is returned.
    const qsizetype start = at;
    uint value = 0;
    for (; at < text.size() && at - start < maxDigits && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + (text[at].unicode() - u'0');
    return at > start && value <= max ? std::optional(value) : std::nullopt;
}

// Reads "a.b.c.d" at `at` and moves `at` past it.
std::optional<quint32> ReadIpv4(QStringView text, qsizetype& at)
{
    quint32 ip = 0;
    for (int part = 0; part < 4; ++part) {
        // The dot is consumed as it is tested; a missing dot or the text's end rejects the
        // address.
        if (part > 0 && (at == text.size() || text[at++] != u'.'))
            return std::nullopt;
        const std::optional<uint> value = ReadNumber(text, at, 3, 255);
        if (!value)
            return std::nullopt;
        ip = ip << 8 | *value;
    }
    return ip;
}

// The words of a client line: blank-separated, or quoted up to the next quote (or the line's
// end when the closing quote is missing).
QList<QByteArrayView> Words(QByteArrayView line)
{
    QList<QByteArrayView> words;
    qsizetype i = 0;
    while (i < line.size()) {
        // Only space, tab and carriage return separate words, because the callers have already cut
        // the text at line breaks.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A quoted word may be empty or hold blanks. `i` then jumps past the closing quote, or
        // past the end when there is none, which ends the loop.
        if (line[i] == '"') {
            qsizetype end = line.indexOf('"', i + 1);
            if (end < 0)
                end = line.size();
            words.append(line.sliced(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        words.append(line.sliced(i, end - i));
        i = end;
    }
    return words;
}

// Reads the words as userid, frags, time, ping, name, skin, top, bottom and team. A missing word
// reads as empty, and so becomes 0 or empty text. A line counts as a client only when its first
// word is an integer.
std::optional<PlayerInfo> ParseClientLine(QByteArrayView line)
{
    const QList<QByteArrayView> words = Words(line);
    constexpr int kNoUserId = std::numeric_limits<int>::min();
    if (words.isEmpty() || ToInt(words[0], kNoUserId) == kNoUserId)
        return std::nullopt;
    auto word = [&words](int i) { return i < words.size() ? words[i] : QByteArrayView(); };

    PlayerInfo player;
    if (word(1) == "S")
        player.spectator = true;
    else
        player.frags = ToInt(word(1));
    // Also runs after "S", where frags stayed 0, so it only turns counts like -9999 into a
    // spectator with 0 frags.
    if (player.frags <= kSpectatorFrags) {
        player.spectator = true;
        player.frags = 0;
    }
    player.time = ToInt(word(2));
    player.ping = ToInt(word(3));
    // A negative ping marks a spectator, and its size is kept: -45 gives 45. INT_MIN has no
    // positive counterpart in int, so it becomes 0 rather than overflowing.
    if (player.ping < 0) {
        player.spectator = true;
        player.ping = player.ping == std::numeric_limits<int>::min() ? 0 : -player.ping;
    }
    QByteArrayView name = word(4);
    // The prefix is cut before either name is made, so both rawName and the readable name go
    // without it.
    if (name.startsWith("\\s\\")) {
        player.spectator = true;
        name = name.sliced(3);
    }
    player.rawName = name.toByteArray();
    player.name = ReadableQuakeText(name);
    // Checked after every spectator sign, so a bot is never a spectator.
    if (player.name == kBotName) {
        player.bot = true;
        player.spectator = false;
    }
    player.skin = ReadableQuakeText(word(5));
    player.topColor = ToInt(word(6));
    player.bottomColor = ToInt(word(7));
    // Lines without a team word leave the team empty.
    player.team = ReadableQuakeText(word(8));
    return player;
}

// A stream line, "qtv id "title" "address" viewers"; nullopt for any other line, and for one
// whose id is not a number.
std::optional<QtvStream> ParseStreamLine(QByteArrayView line)
{
    const QList<QByteArrayView> words = Words(line);
    constexpr int kNoId = -1;
    // The id must be a non-negative integer: both ToInt's fallback of -1 and any negative id fail
    // the test.
    if (words.size() < 2 || words[0] != "qtv" || ToInt(words[1], kNoId) < 0)
        return std::nullopt;
    auto word = [&words](int i) { return i < words.size() ? words[i] : QByteArrayView(); };
    QtvStream stream;
    stream.id = ToInt(words[1]);
    stream.rawTitle = word(2).toByteArray();
    stream.title = ReadableQuakeText(stream.rawTitle);
    // Latin-1 keeps the game's coloured characters apart from the digits and letters they
    // show, so that only the plain text makes an address.
    if (const auto target = QtvTarget::parse(QString::fromLatin1(word(3))))
        stream.address = target->toString();
    // A negative or unreadable viewer count becomes 0.
    stream.viewers = std::max(0, ToInt(word(4)));
    return stream;
}

// Keeps the first kMaxRulesKept pairs of the serverinfo line in `info`, and the first value
// of each rule the browser reads in the result.
Rules ReadServerInfo(QByteArrayView line, ServerInfo* info)
{
    Rules rules;
    // The leading backslash is optional; dropping it lets the first key start at 0.
    if (line.startsWith('\\'))
        line = line.sliced(1);
    qsizetype start = 0;
    // `split` is the backslash after a key and `end` the one after its value, so
    // "map\dm4\hostname\x" gives map=dm4 and hostname=x. A last key without a value gets an empty
    // one. Every pair counts toward kMaxInfoPairs, empty keys included.
    for (int pairs = 0; start < line.size() && pairs < kMaxInfoPairs; ++pairs) {
        qsizetype split = line.indexOf('\\', start);
        if (split < 0)
            split = line.size();
        qsizetype end = split < line.size() ? line.indexOf('\\', split + 1) : line.size();
        if (end < 0)
            end = line.size();
        const QByteArrayView key = line.sliced(start, split - start);
        const QByteArrayView value =
            split < line.size() ? line.sliced(split + 1, end - split - 1) : QByteArrayView();
        start = end + 1;
        if (key.isEmpty())
            continue;

        const auto rule = std::find(kRuleKeys.cbegin(), kRuleKeys.cend(), key);
        // Only the first occurrence of a rule is taken; later duplicates leave the view alone.
        if (rule != kRuleKeys.cend() && !rules[std::size_t(rule - kRuleKeys.cbegin())])
            rules[std::size_t(rule - kRuleKeys.cbegin())] = value;
        // Once kMaxRulesKept pairs are kept, the loop goes on reading only to find rules further
        // along.
        if (info->info.size() == kMaxRulesKept)
            continue;
        const QString readableKey = ReadableQuakeText(key);
        // Duplicates are judged by their readable key, so two raw keys that read the same keep
        // only the first. The scan is bounded by kMaxRulesKept.
        if (std::none_of(info->info.cbegin(), info->info.cend(),
                         [&readableKey](const auto& pair) { return pair.first == readableKey; }))
            info->info.append({readableKey, ReadableQuakeText(value)});
    }
    return rules;
}

QString RuleText(const Rules& rules, Rule rule)
{
    return rules[rule] ? ReadableQuakeText(*rules[rule]) : QString();
}

// A rule that is judged, not only shown: without the blanks some servers pad it with.
QString TrimmedRule(const Rules& rules, Rule rule)
{
    return RuleText(rules, rule).trimmed();
}

int RuleNumber(const Rules& rules, Rule rule)
{
    // An absent rule reads as empty and so as 0; blanks are trimmed because ToInt accepts none.
    return ToInt(rules[rule].value_or(QByteArrayView()).trimmed());
}

// The "mode" or "ktxmode" rule; else "ctf" for that game directory; else from teamplay and
// the number of slots: duel and ffa without teams, 2on2, 4on4 and team with them.
QString GameMode(const Rules& rules, int maxClients)
{
    // mode wins over ktxmode, and the result is lowered: " 4ON4 " gives "4on4".
    for (Rule rule : {Mode, KtxMode})
        if (const QString mode = TrimmedRule(rules, rule); !mode.isEmpty())
            return mode.toLower();
    if (RuleText(rules, GameDir).compare(QLatin1String("ctf"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ctf");
    // A missing or non-numeric teamplay reads as 0, meaning no teams. Example: teamplay 2 with
    // maxclients 8 gives 4on4, and with 6 it gives team.
    if (RuleNumber(rules, TeamPlay) <= 0)
        return maxClients == 2 ? QStringLiteral("duel") : QStringLiteral("ffa");
    return maxClients == 4   ? QStringLiteral("2on2")
           : maxClients == 8 ? QStringLiteral("4on4")
                             : QStringLiteral("team");
}

} // namespace

QString ServerAddress::toString() const
{
    return QStringLiteral("%1.%2.%3.%4:%5")
        .arg(ip >> 24)
        .arg((ip >> 16) & 0xFF)
        .arg((ip >> 8) & 0xFF)
        .arg(ip & 0xFF)
        .arg(port);
}

std::optional<ServerAddress> NumericAddress(QStringView text)
{
    qsizetype at = 0;
    const std::optional<quint32> ip = ReadIpv4(text, at);
    if (!ip || at == text.size() || text[at++] != u':')
        return std::nullopt;
    const std::optional<uint> port = ReadNumber(text, at, 5, 65535);
    if (!port || *port == 0 || at != text.size())
        return std::nullopt;
    return ServerAddress{*ip, quint16(*port)};
}

std::optional<ServerAddress> NumericAddress(const Endpoint& endpoint)
{
    qsizetype at = 0;
    // The whole host must be the four parts, so "10.1" fails on its missing dots. The endpoint's
    // port is used as it is.
    const std::optional<quint32> ip = ReadIpv4(endpoint.host, at);
    if (!ip || at != endpoint.host.size())
        return std::nullopt;
    return ServerAddress{*ip, endpoint.port};
}

bool IsLoopback(const ServerAddress& address)
{
    return address.ip >> 24 == 127;
}

std::optional<QList<ServerAddress>> ParseMasterReply(QByteArrayView datagram,
                                                     const ServerAddress& master)
{
    if (!datagram.startsWith(kMasterHeader))
        return std::nullopt;
    QList<ServerAddress> servers;
    // `at + 6 <= size` drops a cut-off last entry. A datagram with only the header gives an empty
    // list, not nullopt.
    for (qsizetype at = kMasterHeader.size(); at + 6 <= datagram.size(); at += 6) {
        const auto ip = qFromBigEndian<quint32>(datagram.data() + at);
        const auto port = qFromBigEndian<quint16>(datagram.data() + at + 4);
        const ServerAddress entry{ip, port};
        if (IsServerAddress(ip, port) && (IsLoopback(master) || !IsLoopback(entry)))
            servers.append(entry);
    }
    return servers;
}

bool ParseStatusReply(QByteArrayView datagram, ServerInfo* info)
{
    if (!datagram.startsWith(kStatusHeader))
        return false;
    QByteArrayView body = datagram.sliced(kStatusHeader.size());
    // Servers write the reply as a C string: a zero byte ends it.
    if (const qsizetype zero = body.indexOf('\0'); zero >= 0)
        body = body.first(zero);

    ServerInfo parsed;
    // Without a line break the whole body is the serverinfo, and no client lines follow.
    qsizetype lineEnd = body.indexOf('\n');
    if (lineEnd < 0)
        lineEnd = body.size();
    const Rules rules = ReadServerInfo(body.first(lineEnd), &parsed);
    parsed.rawName = rules[HostName].value_or(QByteArrayView()).toByteArray();
    parsed.name = ReadableQuakeText(parsed.rawName);
    parsed.map = ReadableQuakeText(rules[Map].value_or(QByteArrayView()));
    parsed.maxPlayers = std::max(0, RuleNumber(rules, MaxClients));
    parsed.maxSpectators = std::max(0, ToInt(rules[MaxSpectators].value_or(QByteArrayView())));
    parsed.gameDir = RuleText(rules, GameDir);
    parsed.version = RuleText(rules, Version);
    parsed.matchStatus = TrimmedRule(rules, MatchStatus);
    parsed.proxy =
        rules[ProxyMark] || parsed.version.startsWith(QLatin1String("qwfwd"), Qt::CaseInsensitive);
    // relay is set only when the server is not a proxy, so at most one of the two holds, and the
    // mode names it.
    parsed.relay =
        !parsed.proxy && parsed.version.startsWith(QLatin1String("QTV"), Qt::CaseInsensitive);
    parsed.mode = parsed.proxy   ? QStringLiteral("proxy")
                  : parsed.relay ? QStringLiteral("qtv")
                                 : GameMode(rules, parsed.maxPlayers);
    // Only a two-letter code sets the country; otherwise it stays as a new ServerInfo has it.
    if (const QString code = TwoLetterCode(TrimmedRule(rules, CountryCode)); !code.isEmpty())
        parsed.country = {code, CountrySource::Server, {}, {}};

    // Every line is read for the counts, however many there are: the datagram bounds them.
    for (qsizetype start = lineEnd + 1; start < body.size();) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QByteArrayView line = body.sliced(start, end - start);
        start = end + 1;
        // Stream lines are tried first, so a "qtv" line never becomes a client. streamCount counts
        // every stream line, kept or not.
        if (std::optional<QtvStream> stream = ParseStreamLine(line)) {
            if (parsed.streams.size() < kMaxStreamsKept)
                parsed.streams.append(std::move(*stream));
            ++parsed.streamCount;
            continue;
        }
        std::optional<PlayerInfo> player = ParseClientLine(line);
        if (!player)
            continue;
        // Clients of a proxy or relay are listed but counted nowhere. A bot counts only as a bot.
        if (!parsed.proxy && !parsed.relay)
            ++(player->bot ? parsed.bots : player->spectator ? parsed.spectators : parsed.players);
        if (parsed.playerList.size() < kMaxClientsKept)
            parsed.playerList.append(std::move(*player));
    }

    // Fields are moved over one by one from the local result, so info's address, status, ping and
    // problem stay as they were.
    info->name = std::move(parsed.name);
    info->rawName = std::move(parsed.rawName);
    info->map = std::move(parsed.map);
    info->players = parsed.players;
    info->spectators = parsed.spectators;
    info->bots = parsed.bots;
    info->maxPlayers = parsed.maxPlayers;
    info->maxSpectators = parsed.maxSpectators;
    info->gameDir = std::move(parsed.gameDir);
    info->version = std::move(parsed.version);
    info->mode = std::move(parsed.mode);
    info->matchStatus = std::move(parsed.matchStatus);
    info->proxy = parsed.proxy;
    info->relay = parsed.relay;
    info->info = std::move(parsed.info);
    info->playerList = std::move(parsed.playerList);
    info->streams = std::move(parsed.streams);
    info->streamCount = parsed.streamCount;
    info->country = std::move(parsed.country);
    return true;
}

// Clears every stream's viewers first, so a second reply replaces the first instead of adding to
// it. `kept` counts over all the streams and stops the scan at kMaxViewersKept: two streams of 40
// viewers each keep 40 and 24.
bool ParseQtvUsersReply(QByteArrayView datagram, ServerInfo* info)
{
    if (!datagram.startsWith(kStatusHeader))
        return false;
    QByteArrayView body = datagram.sliced(kStatusHeader.size());
    if (const qsizetype zero = body.indexOf('\0'); zero >= 0)
        body = body.first(zero);
    for (QtvStream& stream : info->streams)
        stream.viewerList.clear();
    int kept = 0;
    for (qsizetype start = 0; start < body.size() && kept < kMaxViewersKept;) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        const QList<QByteArrayView> words = Words(body.sliced(start, end - start));
        start = end + 1;
        constexpr int kNoId = -1;
        // A line whose id is not a number, or names no stream of info, is skipped. A second line
        // with the same id appends to that stream again.
        const int id = words.size() > 1 && words[0] == "qtvusers" ? ToInt(words[1], kNoId) : kNoId;
        const auto stream = std::find_if(info->streams.begin(), info->streams.end(),
                                         [id](const QtvStream& s) { return s.id == id; });
        if (id == kNoId || stream == info->streams.end())
            continue;
        for (qsizetype i = 2; i < words.size() && kept < kMaxViewersKept; ++i, ++kept)
            stream->viewerList.append({ReadableQuakeText(words[i]), words[i].toByteArray()});
    }
    return true;
}

bool IsPingReply(QByteArrayView datagram)
{
    // The whole datagram is compared, so any extra byte, a line break included, makes it no ping
    // reply.
    return datagram == "l";
}

} // namespace fenmarch
