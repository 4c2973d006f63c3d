#include "servers/server_replies.h"

#include "servers/quake_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace fenmarch {

namespace {

constexpr QByteArrayView kMasterHeader("\xFF\xFF\xFF\xFF"
                                       "d\n");
constexpr QByteArrayView kStatusHeader("\xFF\xFF\xFF\xFF"
                                       "n");
constexpr int kSpectatorFrags = -999; // servers give spectators -9999

bool IsServerAddress(quint32 ip, quint16 port)
{
    const quint32 first = ip >> 24;
    return port != 0 && first != 0 && first < 224;
}

// An integer, or `fallback` for anything that is not one (or does not fit).
int ToInt(QByteArrayView text, int fallback = 0)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// The words of a client line: blank-separated, or quoted up to the next quote (or the line's
// end when the closing quote is missing).
QList<QByteArrayView> Words(QByteArrayView line)
{
    QList<QByteArrayView> words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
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
    if (player.frags <= kSpectatorFrags) {
        player.spectator = true;
        player.frags = 0;
    }
    player.time = ToInt(word(2));
    player.ping = ToInt(word(3));
    QByteArrayView name = word(4);
    if (name.startsWith("\\s\\")) {
        player.spectator = true;
        name = name.sliced(3);
    }
    player.name = ReadableQuakeText(name);
    player.skin = ReadableQuakeText(word(5));
    player.topColor = ToInt(word(6));
    player.bottomColor = ToInt(word(7));
    player.team = ReadableQuakeText(word(8));
    return player;
}

void ParseServerInfo(QByteArrayView line, ServerInfo* info)
{
    if (line.startsWith('\\'))
        line = line.sliced(1);
    qsizetype start = 0;
    // Pairs skipped as empty or repeated count too, so a hostile line costs little.
    for (int pairs = 0; start < line.size() && pairs < kMaxInfoPairs; ++pairs) {
        qsizetype split = line.indexOf('\\', start);
        if (split < 0)
            split = line.size();
        qsizetype end = split < line.size() ? line.indexOf('\\', split + 1) : line.size();
        if (end < 0)
            end = line.size();
        const QString key = ReadableQuakeText(line.sliced(start, split - start));
        const QByteArrayView value =
            split < line.size() ? line.sliced(split + 1, end - split - 1) : QByteArrayView();
        start = end + 1;

        const bool repeated = std::any_of(info->info.cbegin(), info->info.cend(),
                                          [&key](const auto& pair) { return pair.first == key; });
        if (key.isEmpty() || repeated)
            continue;
        const QString text = ReadableQuakeText(value);
        info->info.append({key, text});
        if (key == QLatin1String("hostname"))
            info->name = text;
        else if (key == QLatin1String("map"))
            info->map = text;
        else if (key == QLatin1String("maxclients"))
            info->maxPlayers = std::max(0, ToInt(value));
        else if (key == QLatin1String("*gamedir"))
            info->gameDir = text;
        else if (key == QLatin1String("*version"))
            info->version = text;
    }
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

std::optional<QList<ServerAddress>> ParseMasterReply(QByteArrayView datagram)
{
    if (!datagram.startsWith(kMasterHeader))
        return std::nullopt;
    QList<ServerAddress> servers;
    const auto* bytes = reinterpret_cast<const unsigned char*>(datagram.data());
    for (qsizetype at = kMasterHeader.size(); at + 6 <= datagram.size(); at += 6) {
        const quint32 ip = quint32(bytes[at]) << 24 | quint32(bytes[at + 1]) << 16 |
                           quint32(bytes[at + 2]) << 8 | bytes[at + 3];
        const quint16 port = quint16(bytes[at + 4] << 8 | bytes[at + 5]);
        if (IsServerAddress(ip, port))
            servers.append({ip, port});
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
    qsizetype lineEnd = body.indexOf('\n');
    if (lineEnd < 0)
        lineEnd = body.size();
    ParseServerInfo(body.first(lineEnd), &parsed);

    qsizetype start = lineEnd + 1;
    int lines = 0;
    while (start < body.size() && lines++ < kMaxClientLines) {
        qsizetype end = body.indexOf('\n', start);
        if (end < 0)
            end = body.size();
        if (std::optional<PlayerInfo> player = ParseClientLine(body.sliced(start, end - start))) {
            (player->spectator ? parsed.spectators : parsed.players) += 1;
            parsed.playerList.append(std::move(*player));
        }
        start = end + 1;
    }

    info->name = std::move(parsed.name);
    info->map = std::move(parsed.map);
    info->maxPlayers = parsed.maxPlayers;
    info->gameDir = std::move(parsed.gameDir);
    info->version = std::move(parsed.version);
    info->info = std::move(parsed.info);
    info->players = parsed.players;
    info->spectators = parsed.spectators;
    info->playerList = std::move(parsed.playerList);
    return true;
}

} // namespace fenmarch
