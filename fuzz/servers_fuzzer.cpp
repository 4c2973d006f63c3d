// Feeds any bytes to the server browser's reply parsers, as a datagram from a master, a game
// server or a proxy: as they are, and behind a list header and a status header so that every
// input reaches the entries and the serverinfo. Checks the bounds on what one reply keeps,
// that a master list holds only server addresses (and loopback ones only from a master on
// loopback), that the counts agree with the clients kept, that a proxy has neither players
// nor spectators, that every text is readable ASCII, and that the command line's JSON for the
// result is valid. A proxy's ping list also becomes a route graph, whose every route must be
// one a player can take, and whose routes offered for a server come fastest first, each as the
// graph measures it, the first no slower than the best one. QTV: stream lines of a status
// reply, a `qtvusers` answer and a relay's SOURCELIST answer keep their bounds, readable
// texts and only addresses that are checked qtvplay targets; a QTV link gives a connect file
// whose qtvplay line holds nothing but that target.

#include "servers/connect_file.h"
#include "servers/ping_status.h"
#include "servers/qtv_source_list.h"
#include "servers/quake_text.h"
#include "servers/qw_link.h"
#include "servers/route_finder.h"
#include "servers/server_json.h"
#include "servers/server_replies.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace {

using namespace fenmarch;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckReadable(const QString& text)
{
    for (QChar c : text)
        Check(c.unicode() >= 32 && c.unicode() < 127);
}

void CheckMasterReply(const QByteArray& datagram, bool fromLoopback)
{
    const ServerAddress master{fromLoopback ? 0x7F000001u : 0xC0000201u, 27000};
    const std::optional<QList<ServerAddress>> list = ParseMasterReply(datagram, master);
    if (!list)
        return;
    Check(list->size() <= (datagram.size() - 6) / 6);
    for (const ServerAddress& address : *list) {
        Check(address.port != 0);
        Check(address.ip >> 24 != 0 && address.ip >> 24 < 224);
        Check(fromLoopback || address.ip >> 24 != 127);
    }
}

// Kept streams within bounds, with readable texts and addresses that are qtvplay targets.
void CheckStreams(const ServerInfo& info)
{
    Check(info.streams.size() <= kMaxStreamsKept && info.streamCount >= info.streams.size());
    qsizetype viewers = 0;
    for (const QtvStream& stream : info.streams) {
        Check(stream.id >= 0 && stream.viewers >= 0);
        Check(ReadableQuakeText(stream.rawTitle) == stream.title);
        CheckReadable(stream.title);
        const std::optional<QtvTarget> target = QtvTarget::parse(stream.address);
        Check(stream.address.isEmpty() || (target && target->toString() == stream.address));
        for (const QtvViewer& viewer : stream.viewerList) {
            Check(ReadableQuakeText(viewer.rawName) == viewer.name);
            CheckReadable(viewer.name);
        }
        viewers += stream.viewerList.size();
    }
    Check(viewers <= kMaxViewersKept);
}

void CheckStatusReply(const QByteArray& datagram)
{
    ServerInfo info;
    info.address = QStringLiteral("192.0.2.1:27500");
    if (!ParseStatusReply(datagram, &info))
        return;
    Check(info.info.size() <= kMaxRulesKept);
    Check(info.playerList.size() <= kMaxClientsKept);
    // The counts cover every client line, the ones kept among them.
    int players = 0, spectators = 0;
    for (const PlayerInfo& player : info.playerList) {
        Check(player.ping >= 0 && !(player.bot && player.spectator));
        players += !player.bot && !player.spectator;
        spectators += player.spectator;
    }
    const bool allKept = info.playerList.size() < kMaxClientsKept;
    Check(!(info.proxy && info.relay));
    Check(info.proxy || info.relay
              ? info.players + info.spectators == 0 && info.mode == (info.proxy ? "proxy" : "qtv")
          : allKept ? info.players == players && info.spectators == spectators
                    : info.players >= players && info.spectators >= spectators);
    Check(info.maxPlayers >= 0 && info.maxSpectators >= 0);
    Check(ReadableQuakeText(info.rawName) == info.name);
    CheckReadable(info.name);
    CheckReadable(info.map + info.mode + info.matchStatus);
    for (const auto& [key, value] : info.info) {
        CheckReadable(key);
        CheckReadable(value);
    }
    for (const PlayerInfo& player : info.playerList) {
        Check(ReadableQuakeText(player.rawName) == player.name);
        CheckReadable(player.name);
        CheckReadable(player.team);
    }
    CheckStreams(info);
    info.status = ServerStatus::Up;
    QJsonParseError error;
    Check(QJsonDocument::fromJson(ServerJsonLine(info), &error).isObject());
}

// The same bytes as a `qtvusers` answer to a server with streams.
void CheckQtvUsersReply(const QByteArray& datagram)
{
    ServerInfo info;
    const QByteArray streams = "\xFF\xFF\xFF\xFFn\\hostname\\x\nqtv 1 \"a\" \"3@h:1\" 1\n"
                               "qtv 2 \"b\" \"\" 0\nqtv 3 \"c\" \"\" 0\n";
    Check(ParseStatusReply(streams, &info) && info.streams.size() == 3);
    if (!ParseQtvUsersReply(datagram, &info))
        return;
    CheckStreams(info);
    info.status = ServerStatus::Up;
    Check(QJsonDocument::fromJson(ServerJsonLine(info)).isObject());
}

void CheckSourceList(const QByteArray& text)
{
    const Endpoint relay{QStringLiteral("192.0.2.9"), 28000};
    const QtvSourceList list = ParseQtvSourceList(text, relay);
    Check(list.sources.size() <= kMaxQtvSourcesKept && list.sourceCount >= list.sources.size());
    for (const QtvSource& source : list.sources) {
        Check(source.address == QString::number(source.id) + "@192.0.2.9:28000");
        Check(ReadableQuakeText(source.rawTitle) == source.title);
        CheckReadable(source.title + source.upstream);
    }
    CheckReadable(list.message);
    Check(QJsonDocument::fromJson(WithSourceFields(R"({"address":"192.0.2.9:28000"})", list))
              .isObject());
}

// The bytes as a QTV link's target: a target that is taken is written alone on its line.
void CheckWatchLink(const QByteArray& bytes)
{
    const std::optional<QtvTarget> target = ParseQwWatchLink(
        QStringLiteral("qw://") + QString::fromLatin1(bytes) + QStringLiteral("/qtvplay"));
    if (!target)
        return;
    Check(QtvTarget::parse(target->toString()) == target);
    const QByteArray file = WatchFileBytes({}, *target);
    const QByteArray line = file.sliced(file.lastIndexOf("qtvplay "));
    Check(line == "qtvplay " + target->toString().toLatin1() + "\r\n");
    for (const char c : target->toString().toLatin1())
        Check(std::isalnum(static_cast<unsigned char>(c)) || QByteArrayView(".-_:@").contains(c));
}

// The first eight addresses of the list are proxies as well as servers, with their entry's
// ping as the player's; entry k is in the report of proxy k modulo their number.
void CheckRoutes(const QList<ProxyPing>& pings)
{
    RouteGraph graph;
    QList<ServerAddress> proxies;
    for (const ProxyPing& entry : pings) {
        if (proxies.size() < 8 && !proxies.contains(entry.address)) {
            proxies.append(entry.address);
            graph.setProxy(entry.address, entry.ping);
        }
        graph.setServer(entry.address, entry.ping);
    }
    QList<QList<ProxyPing>> reports(proxies.size());
    for (qsizetype k = 0; k < pings.size(); ++k)
        reports[k % proxies.size()].append(pings[k]);
    for (qsizetype p = 0; p < proxies.size(); ++p)
        graph.setProxyReport(proxies[p], reports[p]);

    const RouteSettings settings{kMaxRouteProxies, 10, {}};
    for (const ServerRoute& route : graph.findRoutes(settings)) {
        const ProxyRoute& best = route.best;
        Check(best.server == route.server && best.prxValue().size() < kMaxPrxLength);
        Check(best.legPings.size() == (best.isEmpty() ? 0 : best.proxies.size() + 1));
        Check(
            std::all_of(best.legPings.begin(), best.legPings.end(), [](int p) { return p >= 0; }));
        Check(std::accumulate(best.legPings.begin(), best.legPings.end(), 0) ==
              (best.isEmpty() ? 0 : best.totalPing));
        for (ServerAddress proxy : best.proxies)
            Check(best.proxies.count(proxy) == 1);
        Check(best.isEmpty() || !proxies.contains(route.server));

        const QList<ProxyRoute> offered = graph.routesTo(route.server, settings, 5);
        for (qsizetype i = 0; i < offered.size(); ++i) {
            const ProxyRoute& r = offered[i];
            Check(!r.isEmpty() && r.prxValue().size() < kMaxPrxLength);
            Check(i == 0 || offered[i - 1].totalPing <= r.totalPing);
            for (ServerAddress proxy : r.proxies)
                Check(r.proxies.count(proxy) == 1);
            Check(r == graph.routeThrough(route.server, r.proxies));
        }
        Check(offered.isEmpty() || best.isEmpty() || offered[0].totalPing <= best.totalPing);
    }
}

void CheckPingStatusReply(const QByteArray& datagram)
{
    const std::optional<QList<ProxyPing>> pings = ParsePingStatusReply(datagram);
    if (!pings)
        return;
    Check(pings->size() <= std::min<qsizetype>((datagram.size() - 5) / 8, kMaxPingStatusEntries));
    for (const ProxyPing& entry : *pings) {
        Check(entry.address.port != 0 && entry.address.ip >> 24 != 0);
        Check(entry.ping >= kUnknownPing);
    }
    CheckRoutes(*pings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckMasterReply(bytes, false);
    const QByteArray marker(4, '\xFF');
    CheckMasterReply(marker + "d\n" + bytes, size % 2 == 0); // from a master here or remote
    CheckStatusReply(bytes);
    CheckStatusReply(marker + "n" + bytes);
    CheckPingStatusReply(bytes);
    CheckPingStatusReply(marker + "n" + bytes);
    CheckStatusReply(marker + "n\\hostname\\x\nqtv " + bytes);
    CheckQtvUsersReply(marker + "n" + bytes);
    CheckQtvUsersReply(marker + "nqtvusers " + bytes);
    CheckSourceList(bytes);
    CheckSourceList("QTVSV 1\nASOURCE: " + bytes);
    CheckWatchLink(bytes);
    return 0;
}
