/*
 * Tests RouteGraph, which combines the player's pings to proxies, each proxy's reported pings and
 * each server's direct ping. findRoutes picks one best route per server and decides whether to use
 * it over the direct ping. routesTo ranks several routes, and routeThrough prices a route given by
 * hand. A last test times these on 1,050 addresses and prints the figures.
 */
#include "servers/route_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>

namespace fenmarch {
namespace {

// A leg from kYou becomes setProxy, the player's ping to that proxy; any other leg becomes part of
// the sender's report.
const ServerAddress kYou{0, 0}; // a leg from here is the player's own ping
const ServerAddress kS{0x0A000001, 27500}, kA{0x0A000002, 30000}, kB{0x0A000003, 30000};
// "192.168.200.20X:27500" has 21 characters, the two servers 20 and 19.
const ServerAddress kL1{0xC0A8C8C9, 27500}, kL2{0xC0A8C8CA, 27500}, kL3{0xC0A8C8CB, 27500};
const ServerAddress kS20{0xC0A8C814, 27500}, kS19{0xC0A8C802, 27500};

struct Leg {
    ServerAddress from, to;
    int ping;
};

// Reports build up per sender, keyed by address. Each setProxyReport is given the whole list so
// far because it replaces that proxy's earlier report.
RouteGraph Graph(const QList<Leg>& legs)
{
    RouteGraph graph;
    QHash<quint64, QList<ProxyPing>> reports;
    for (const Leg& leg : legs) {
        QList<ProxyPing>& report = reports[leg.from.key()];
        report.append({leg.to, leg.ping});
        if (leg.from == kYou)
            graph.setProxy(leg.to, leg.ping);
        else
            graph.setProxyReport(leg.from, report); // replaces the report it had so far
    }
    return graph;
}

TEST(RouteGraph, FindsTheFastestAllowedRoute)
{
    // You → A 20 → B 5 → S 10 is 35; You → B → S is 40, You → A → S 50.
    const QList<Leg> oneHop = {{kYou, kA, 20}, {kA, kS, 30}};
    const QList<Leg> twoHops = oneHop + QList<Leg>{{kA, kB, 5}, {kB, kS, 10}, {kYou, kB, 30}};
    const QList<Leg> equal = oneHop + QList<Leg>{{kA, kB, 5}, {kB, kS, 25}};
    const QList<Leg> unreachable = {{kYou, kA, 20}, {kA, kS, -1}, {kA, kB, 5},
                                    {kYou, kB, -1}, {kB, kS, 10}, {kB, kA, -1}};
    const QList<Leg> selfListed = {{kYou, kA, 20}, {kA, kA, 0}, {kB, kA, 1}};
    const QList<Leg> long3 = {{kYou, kL1, 10}, {kL1, kL2, 5},  {kL2, kL3, 5},
                              {kL1, kL3, 20},  {kL3, kS20, 5}, {kL3, kS19, 5}};
    // Under default settings, the best route to kS is You→A 20, A→B 5, B→S 10, total 35; via A
    // alone it is 20 + 30 = 50.
    const QList<int> a = {20, 30}, ab = {20, 5, 10};
    const QString s = "10.0.0.1:27500", bs = "10.0.0.3:30000@" + s;
    const QString l3s20 = "192.168.200.203:27500@192.168.200.20:27500";
    const QString l2l3s19 = "192.168.200.202:27500@192.168.200.203:27500@192.168.200.2:27500";
    // settings is {most proxies, margin M, excluded proxies}. A route is used only if its total is
    // at most the direct ping minus M. With the default M of 10 and a direct ping of 45, 35 ≤ 35
    // uses it; with 44, 35 > 34 connects directly. The prx value leaves out the first proxy:
    // "L2@L3@S20" would be 21+1+21+1+20 = 64 characters and is refused, so S20 falls back to {L1,
    // L3}. The same path to S19 is 63 and kept.
    const struct {
        const char* what;
        QList<Leg> legs;
        RouteSettings settings;
        ServerAddress server;
        int direct;
        QList<ServerAddress> best;
        QList<int> legPings;
        QString prx; // empty: connect directly
    } cases[] = {
        {"direct better", oneHop, {}, kS, 45, {kA}, a, ""},
        {"one hop better", oneHop, {}, kS, 100, {kA}, a, s},
        {"two hops better", twoHops, {}, kS, 100, {kA, kB}, ab, bs},
        {"hop limit", twoHops, {1, 10, {}}, kS, 100, {kB}, {30, 10}, s},
        {"excluded proxy", twoHops, {2, 10, {kB}}, kS, 100, {kA}, a, s},
        {"at direct - M", twoHops, {}, kS, 45, {kA, kB}, ab, bs},
        {"above direct - M", twoHops, {}, kS, 44, {kA, kB}, ab, ""},
        {"M of 20", twoHops, {2, 20, {}}, kS, 54, {kA, kB}, ab, ""},
        {"unknown direct", twoHops, {}, kS, -1, {kA, kB}, ab, bs},
        {"unreachable entries", unreachable, {}, kS, 100, {kA, kB}, ab, bs},
        {"a proxy listing itself, no destination", selfListed, {}, kA, -1, {}, {}, ""},
        {"prx of 64", long3, {3, 10, {}}, kS20, -1, {kL1, kL3}, {10, 20, 5}, l3s20},
        {"prx of 63", long3, {3, 10, {}}, kS19, -1, {kL1, kL2, kL3}, {10, 5, 5, 5}, l2l3s19},
        {"equal totals", equal, {}, kS, 100, {kA}, a, s},
        {"no proxies allowed", twoHops, {0, 10, {}}, kS, -1, {}, {}, ""},
    };
    for (const auto& c : cases) {
        RouteGraph graph = Graph(c.legs);
        graph.setServer(c.server, c.direct);
        // value(0) gives a default-constructed route if findRoutes returns nothing.
        const ServerRoute route = graph.findRoutes(c.settings).value(0);
        EXPECT_EQ(route.best.proxies, c.best) << c.what;
        EXPECT_EQ(route.best.legPings, c.legPings) << c.what;
        const int total = std::accumulate(c.legPings.begin(), c.legPings.end(), 0);
        // A route with no legs has total kUnknownPing rather than 0.
        EXPECT_EQ(route.best.totalPing, c.legPings.isEmpty() ? kUnknownPing : total) << c.what;
        EXPECT_EQ(route.prxValue(), c.prx) << c.what;
        EXPECT_EQ(route.viaProxies, !c.prx.isEmpty()) << c.what;
    }
}

// Every allowed route, fastest first and fewer proxies first on equal totals; a route whose
// `prx` value is too long is left out. A route picked by hand gets the pings the graph knows.
TEST(RouteGraph, OffersTheFastestRoutesInOrderAndMeasuresAnyRoute)
{
    // Totals to kS: {A,B} 20+5+10 = 35, {B} 30+10 = 40, {A} 20+30 = 50, {B,A} 30+5+30 = 65.
    const QList<Leg> legs = {{kYou, kA, 20}, {kYou, kB, 30}, {kA, kB, 5},
                             {kB, kA, 5},    {kA, kS, 30},   {kB, kS, 10}};
    const QList<Leg> equal = {{kYou, kA, 20}, {kA, kS, 30}, {kA, kB, 5}, {kB, kS, 25}};
    const QList<Leg> long3 = {
        {kYou, kL1, 10}, {kL1, kL2, 5}, {kL2, kL3, 5}, {kL1, kL3, 20}, {kL3, kS20, 5}};
    using Route = QList<ServerAddress>;
    // count caps how many routes routesTo returns. A proxy as the destination, or
    // RouteSettings::off(), gives none. On equal totals, fewer proxies come first.
    const struct {
        QList<Leg> legs;
        RouteSettings settings;
        int count;
        ServerAddress server;
        QList<Route> routes;
        QList<int> totals;
    } cases[] = {
        {legs, {}, 5, kS, {{kA, kB}, {kB}, {kA}, {kB, kA}}, {35, 40, 50, 65}},
        {legs, {}, 2, kS, {{kA, kB}, {kB}}, {35, 40}},
        {legs, {1, 10, {}}, 5, kS, {{kB}, {kA}}, {40, 50}},
        {legs, {2, 10, {kB}}, 5, kS, {{kA}}, {50}},
        {legs, RouteSettings::off(), 5, kS, {}, {}},
        {legs, {}, 5, kA, {}, {}}, // a proxy
        {equal, {}, 5, kS, {{kA}, {kA, kB}}, {50, 50}},
        {long3, {3, 10, {}}, 5, kS20, {{kL1, kL3}}, {35}},
    };
    for (const auto& c : cases) {
        RouteGraph graph = Graph(c.legs);
        graph.setServer(c.server, 100);
        QList<Route> routes;
        QList<int> totals;
        for (const ProxyRoute& route : graph.routesTo(c.server, c.settings, c.count)) {
            routes.append(route.proxies);
            totals.append(route.totalPing);
            EXPECT_EQ(std::accumulate(route.legPings.begin(), route.legPings.end(), 0),
                      route.totalPing);
            // routeThrough must rebuild each offered route exactly, legs and total.
            EXPECT_EQ(route, graph.routeThrough(c.server, route.proxies));
        }
        // Streams the case's index, so a failure names which case broke.
        EXPECT_EQ(routes, c.routes) << &c - cases;
        EXPECT_EQ(totals, c.totals) << &c - cases;
    }
    // The graph has no B→L1 or L1→S leg, so those legs are -1 and the total is kUnknownPing; You→B
    // is still 30.
    const ProxyRoute unknown = Graph(legs).routeThrough(kS, {kB, kL1});
    EXPECT_EQ(unknown.legPings, (QList<int>{30, -1, -1}));
    EXPECT_EQ(unknown.totalPing, kUnknownPing);
}

// Prints how long the finder took: scripts/benchmark-routes.sh holds it to its target.
TEST(RouteGraph, RoutesAThousandServersThroughFiftyProxies)
{
    RouteGraph graph;
    QList<ProxyPing> everyone; // every proxy reports every proxy and server
    // The first 50 addresses are proxies and the other 1,000 are servers with a direct ping. A
    // ping is 5 + (i·37 mod 200), always 5–204; for i = 1 that gives 42.
    for (quint32 i = 0; i < 1050; ++i) {
        everyone.append({{0x0A000000 + i, 27500}, int(5 + i * 37 % 200)});
        if (i >= 50)
            graph.setServer(everyone[i].address, int(20 + i * 13 % 300));
    }
    for (quint32 p = 0; p < 50; ++p) {
        // The pings shift before each proxy reports, so no two reports are alike. The formula
        // keeps every ping in 5–204.
        for (ProxyPing& entry : everyone)
            entry.ping = 5 + (entry.ping + 11) % 200;
        graph.setProxy(everyone[p].address, int(10 + p * 7 % 90));
        // Each proxy reports all 1,050 addresses, itself and the other proxies included.
        graph.setProxyReport(everyone[p].address, everyone);
    }
    auto fastest = std::chrono::steady_clock::duration::max();
    // Keeps the fastest of five runs, which is less affected by passing load than one run.
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Only the 1,000 servers get routes; the proxies, never given setServer, are not counted.
        EXPECT_EQ(graph.findRoutes({}).size(), 1000);
        fastest = std::min(fastest, std::chrono::steady_clock::now() - start);
    }
    const double ms = std::chrono::duration<double, std::milli>(fastest).count();
    // The five best routes through up to six proxies to one server, as Join Through asks.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(graph.routesTo(everyone[500].address, {6, 10, {}}, 5).size(), 5);
    const double oneMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("routes for 1,000 servers through 50 proxies: %.2f ms; five to one: %.2f ms\n", ms,
                oneMs);
}

} // namespace
} // namespace fenmarch
