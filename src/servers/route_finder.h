#pragma once

#include "servers/ping_status.h"
#include "servers/server_replies.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace fenmarch {

// A `prx` value is a userinfo value: it must stay under this many characters.
inline constexpr int kMaxPrxLength = 64;
// Every address text takes at least 9 characters ("1.0.0.0:1"), so a route through more
// proxies than this always has a `prx` value that is too long.
inline constexpr int kMaxRouteProxies = 6;

// How routes through proxies are chosen. A maxProxies above kMaxRouteProxies counts as
// kMaxRouteProxies; a negative maxProxies or thresholdMs counts as 0.
struct RouteSettings {
    int maxProxies = 2;            // the most proxies on one route; 0: always direct
    int thresholdMs = 10;          // a route must beat the direct ping by at least this much
    QList<ServerAddress> excluded; // proxies never used

    // Routes off: every server is joined directly.
    static RouteSettings off()
    {
        RouteSettings settings;
        settings.maxProxies = 0;
        return settings;
    }
    friend bool operator==(const RouteSettings&, const RouteSettings&) = default;
};

// A way to a server through one or more proxies: You → P1 → ... → Pn → server.
struct ProxyRoute {
    ServerAddress server;
    QList<ServerAddress> proxies; // P1 ... Pn in the order travelled; empty: no route
    // The ping of each leg, proxies.size() + 1 of them: the player's ping to P1, P1's reported
    // ping to P2, ..., Pn's reported ping to the server. Empty when there is no route; a leg
    // nobody measured (on a route the player picked by hand) is kUnknownPing.
    QList<int> legPings;
    int totalPing = kUnknownPing; // the sum of legPings; unknown when a leg is

    bool isEmpty() const { return proxies.isEmpty(); }
    // The address to connect to: P1, or the server itself when there are no proxies.
    ServerAddress firstHop() const;
    // The value of the userinfo key `prx` for this route: the hops after the first one as
    // numeric "a.b.c.d:port" texts joined by '@' ("P2:port@server:port"; just the server's
    // with one proxy). Empty when there are no proxies (`setinfo prx ""` removes the key).
    QString prxValue() const;

    friend bool operator==(const ProxyRoute&, const ProxyRoute&) = default;
};

// The route finder's answer for one server.
struct ServerRoute {
    ServerAddress server;
    int directPing = kUnknownPing;
    // The fastest usable route through proxies; empty when there is none (no proxy reaches
    // the server, every proxy is excluded, the server is itself a proxy, or maxProxies is 0).
    ProxyRoute best;
    // True when `best` should be taken: the direct ping is unknown, or `best` is at least the
    // threshold faster than it. False: connect directly.
    bool viaProxies = false;

    // The way taken: `best`, or no route (directly) when viaProxies is false.
    ProxyRoute chosen() const { return viaProxies ? best : ProxyRoute{}; }
    QString prxValue() const { return viaProxies ? best.prxValue() : QString(); }
    int ping() const { return viaProxies ? best.totalPing : directPing; }

    friend bool operator==(const ServerRoute&, const ServerRoute&) = default;
};

// What is known about the ways to the servers: the player's own pings to proxies and servers,
// and each proxy's `pingstatus` answer. Fill it as answers arrive (every setter may be called
// again to update a value) and ask findRoutes() for the routes whenever convenient: one call
// for 1,000 servers and 50 proxies that each report on all of them takes 1 to 2 ms, so it
// can run on the interface's thread. Any negative ping means unknown; pings are capped at
// 32,767 ms. Start a new graph for a new refresh.
class RouteGraph {
public:
    // Adds a proxy, or sets the player's ping to it.
    void setProxy(ServerAddress proxy, int playerPing);
    // Replaces what `proxy` answered to `pingstatus` (adding the proxy with an unknown ping if
    // needed). Entries with an unknown ping, the proxy's entry for itself, and entries for
    // addresses that are neither a proxy nor a server of this graph are not used; an address
    // named twice counts by its last entry.
    void setProxyReport(ServerAddress proxy, const QList<ProxyPing>& report);
    // Adds a server, or sets the player's direct ping to it. A server that is also a proxy
    // is never reached through proxies.
    void setServer(ServerAddress server, int directPing);

    // The best way to every server, in the order the servers were added.
    //
    // For each server it takes the lowest total among routes through at most
    // settings.maxProxies proxies (never an excluded one, never a proxy twice), preferring
    // fewer proxies on equal totals. A route must have a `prx` value under kMaxPrxLength
    // characters: for each number of proxies only the fastest route is looked at, and when its
    // `prx` value would be too long, that number of proxies is passed over and the fastest of
    // the other numbers is taken instead (which, since each added proxy makes the value longer,
    // is in practice a route through fewer proxies). So with three or more proxies and long
    // address texts, a usable route may be missed for a slower one; up to two proxies the
    // value always fits and the answer is exact.
    QList<ServerRoute> findRoutes(const RouteSettings& settings) const;

    // Up to `count` routes to `server`, fastest first, by the rules of findRoutes() (within
    // settings.maxProxies, no excluded proxy, no proxy twice, a `prx` value that fits), every
    // one of them rather than the fastest per number of proxies: for offering the player a
    // choice. Equal totals put fewer proxies first. None for a server that is also a proxy or
    // is not in the graph.
    QList<ProxyRoute> routesTo(ServerAddress server, const RouteSettings& settings,
                               int count) const;
    // The route to `server` through `proxies` in that order, with the pings the graph knows
    // for its legs (kUnknownPing for the others).
    ProxyRoute routeThrough(ServerAddress server, const QList<ServerAddress>& proxies) const;

private:
    struct Proxy {
        ServerAddress address;
        int playerPing = kUnknownPing;
        QList<ProxyPing> report;
    };
    Proxy& proxy(ServerAddress address);
    // What `from` reported for `to`, or kUnknownPing.
    static int reportedPing(const Proxy& from, ServerAddress to);
    // Whether a route may pass each proxy, by index: every one but settings.excluded.
    std::vector<bool> usableProxies(const RouteSettings& settings) const;
    // The reported pings between proxies, p into q at [q * proxy count + p], kUnknownPing where
    // none; nothing leads into a proxy itself or an unusable one. Calls `other(p, address,
    // ping)` for each entry about an address that is not a proxy.
    template <typename Other>
    std::vector<int> proxyLegs(const std::vector<bool>& usable, Other other) const;

    QList<Proxy> m_proxies;
    QHash<quint64, qsizetype> m_proxyIndex; // ServerAddress::key() to an index in m_proxies
    QList<ServerAddress> m_servers;
    QList<int> m_directPings; // beside m_servers
    QHash<quint64, qsizetype> m_serverIndex;
};

} // namespace fenmarch
