#include "servers/route_finder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace fenmarch {

namespace {

constexpr int kMaxPing = 32767; // the most a pingstatus entry can say; keeps sums in range

int CleanPing(int ping)
{
    return ping < 0 ? kUnknownPing : std::min(ping, kMaxPing);
}

int Digits(quint32 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The length of ServerAddress::toString(), without building the text.
int TextLength(ServerAddress address)
{
    return Digits(address.ip >> 24) + Digits((address.ip >> 16) & 0xFF) +
           Digits((address.ip >> 8) & 0xFF) + Digits(address.ip & 0xFF) + Digits(address.port) +
           4; // three dots and a colon
}

// Whether the `prx` value of the route to `server` through `path`, proxies by index whose
// `address` is given, stays under kMaxPrxLength characters: the address texts after the first
// proxy's, joined by '@'.
template <typename Address>
bool PrxFits(ServerAddress server, std::span<const qsizetype> path, Address address)
{
    int length = TextLength(server);
    for (const qsizetype hop : path.subspan(1))
        length += TextLength(address(hop)) + 1; // and an '@'
    return length < kMaxPrxLength;
}

// routesTo() makes no more partial routes than this, whatever the graph (a limit of proxies
// far below the length of the shortest ways can make it look at many): far more than five
// routes through a few hundred proxies need, and some 10 ms at most.
constexpr quint64 kMaxPartialRoutes = 100000;

// One computation of routes over the graph as dense arrays, proxies and servers by index.
class RouteSearch {
public:
    // No route passes an unusable proxy: nothing leads into it, neither a proxy's ping (left
    // out of `intoProxy`) nor the player's (left out of the first layer).
    RouteSearch(QList<ServerAddress> proxies, std::vector<int> playerPings,
                std::vector<bool> usable, std::vector<int> intoProxy, std::vector<int> intoServer,
                int maxHops)
        : m_proxies(std::move(proxies)), m_playerPings(std::move(playerPings)),
          m_usable(std::move(usable)), m_maxHops(maxHops), m_intoProxy(std::move(intoProxy)),
          m_intoServer(std::move(intoServer))
    {
    }

    // Fills the layers: layer h holds, for each proxy, the lowest total from the player to it
    // through exactly h + 1 proxies, and the proxy before it. A layer's best may visit a proxy
    // twice, but a route through fewer proxies is then at least as fast, and it is preferred
    // on equal totals.
    void buildLayers()
    {
        const qsizetype count = m_proxies.size();
        m_total.assign(m_maxHops * count, kUnknownPing);
        m_previous.assign(m_maxHops * count, -1);
        for (qsizetype p = 0; p < count && m_maxHops > 0; ++p)
            m_total[p] = m_usable[p] ? m_playerPings[p] : kUnknownPing;
        for (int h = 1; h < m_maxHops; ++h) {
            const int* before = m_total.data() + (h - 1) * count;
            for (qsizetype q = 0; q < count; ++q) {
                const int* legs = m_intoProxy.data() + q * count;
                int& best = m_total[h * count + q];
                for (qsizetype p = 0; p < count; ++p) {
                    if (before[p] >= 0 && legs[p] >= 0 &&
                        (best < 0 || before[p] + legs[p] < best)) {
                        best = before[p] + legs[p];
                        m_previous[h * count + q] = p;
                    }
                }
            }
        }
    }

    // The fastest route to server s that has a usable `prx` value, or an empty one.
    ProxyRoute bestRoute(qsizetype s, ServerAddress server) const
    {
        const qsizetype count = m_proxies.size();
        const int* legs = m_intoServer.data() + s * count;
        std::array<Candidate, kMaxRouteProxies> candidates;
        int candidateCount = 0;
        for (int h = 0; h < m_maxHops; ++h) {
            Candidate best{kUnknownPing, h + 1, -1};
            const int* layer = m_total.data() + h * count;
            for (qsizetype p = 0; p < count; ++p) {
                if (layer[p] >= 0 && legs[p] >= 0 &&
                    (best.total < 0 || layer[p] + legs[p] < best.total)) {
                    best.total = layer[p] + legs[p];
                    best.last = p;
                }
            }
            if (best.last >= 0)
                candidates[candidateCount++] = best;
        }
        // Stable: on equal totals, fewer proxies stay first.
        std::stable_sort(candidates.begin(), candidates.begin() + candidateCount,
                         [](const Candidate& a, const Candidate& b) { return a.total < b.total; });
        ProxyRoute route;
        route.server = server;
        for (int c = 0; c < candidateCount && route.isEmpty(); ++c)
            route = this->route(candidates[c], s, server);
        return route;
    }

private:
    // The fastest way found to a server through a given number of proxies: its total and the
    // last proxy, from which the layers lead back to the first.
    struct Candidate {
        int total = kUnknownPing;
        int hops = 0;
        qsizetype last = -1;
    };

    // The candidate's route, or an empty one when it visits a proxy twice or its `prx` value
    // is too long.
    ProxyRoute route(const Candidate& candidate, qsizetype s, ServerAddress server) const
    {
        const qsizetype count = m_proxies.size();
        std::array<qsizetype, kMaxRouteProxies> path;
        const auto begin = path.begin();
        const auto end = begin + candidate.hops;
        path[candidate.hops - 1] = candidate.last;
        for (int h = candidate.hops - 1; h > 0; --h)
            path[h - 1] = m_previous[h * count + path[h]];

        ProxyRoute route;
        route.server = server;
        for (auto hop = begin; hop < end; ++hop) {
            if (std::find(begin, hop, *hop) != hop)
                return route;
        }
        if (!PrxFits(server, {begin, end}, [this](qsizetype p) { return m_proxies[p]; }))
            return route;

        route.totalPing = candidate.total;
        for (auto hop = begin; hop < end; ++hop) {
            route.proxies.append(m_proxies[*hop]);
            route.legPings.append(hop == begin ? m_playerPings[*hop]
                                               : m_intoProxy[*hop * count + *(hop - 1)]);
        }
        route.legPings.append(m_intoServer[s * count + candidate.last]);
        return route;
    }

    const QList<ServerAddress> m_proxies;
    const std::vector<int> m_playerPings;
    const std::vector<bool> m_usable;
    const int m_maxHops;
    const std::vector<int> m_intoProxy;  // p into q: [q * proxy count + p]
    const std::vector<int> m_intoServer; // p into s: [s * proxy count + p]
    std::vector<int> m_total;            // layer h, proxy p: [h * proxy count + p]
    std::vector<qsizetype> m_previous;
};

} // namespace

ServerAddress ProxyRoute::firstHop() const
{
    return proxies.isEmpty() ? server : proxies.first();
}

QString ProxyRoute::prxValue() const
{
    QString value;
    for (qsizetype i = 1; i < proxies.size(); ++i)
        value += proxies[i].toString() + u'@';
    return proxies.isEmpty() ? value : value + server.toString();
}

RouteGraph::Proxy& RouteGraph::proxy(ServerAddress address)
{
    const qsizetype at = m_proxyIndex.value(address.key(), m_proxies.size());
    if (at == m_proxies.size()) {
        m_proxyIndex.insert(address.key(), at);
        m_proxies.append({address, kUnknownPing, {}});
    }
    return m_proxies[at];
}

void RouteGraph::setProxy(ServerAddress proxy, int playerPing)
{
    this->proxy(proxy).playerPing = CleanPing(playerPing);
}

void RouteGraph::setProxyReport(ServerAddress proxy, const QList<ProxyPing>& report)
{
    this->proxy(proxy).report = report;
}

void RouteGraph::setServer(ServerAddress server, int directPing)
{
    const qsizetype at = m_serverIndex.value(server.key(), m_servers.size());
    if (at == m_servers.size()) {
        m_serverIndex.insert(server.key(), at);
        m_servers.append(server);
        m_directPings.append(kUnknownPing);
    }
    m_directPings[at] = CleanPing(directPing);
}

int RouteGraph::reportedPing(const Proxy& from, ServerAddress to)
{
    // The last entry for an address counts, as in the legs the route search reads.
    const auto entry = std::find_if(from.report.crbegin(), from.report.crend(),
                                    [to](const ProxyPing& e) { return e.address == to; });
    return entry == from.report.crend() ? kUnknownPing : CleanPing(entry->ping);
}

std::vector<bool> RouteGraph::usableProxies(const RouteSettings& settings) const
{
    std::vector<bool> usable(m_proxies.size(), true);
    for (ServerAddress excluded : settings.excluded) {
        if (const qsizetype at = m_proxyIndex.value(excluded.key(), -1); at >= 0)
            usable[at] = false;
    }
    return usable;
}

template <typename Other>
std::vector<int> RouteGraph::proxyLegs(const std::vector<bool>& usable, Other other) const
{
    const qsizetype n = m_proxies.size();
    std::vector<int> into(n * n, kUnknownPing);
    for (qsizetype p = 0; p < n; ++p) {
        for (const ProxyPing& entry : m_proxies[p].report) {
            const int ping = CleanPing(entry.ping);
            // An address that is a proxy is never a destination, even when also a server.
            if (const qsizetype q = m_proxyIndex.value(entry.address.key(), -1); q < 0)
                other(p, entry.address, ping);
            else if (q != p && usable[q])
                into[q * n + p] = ping;
        }
    }
    return into;
}

QList<ServerRoute> RouteGraph::findRoutes(const RouteSettings& settings) const
{
    const qsizetype n = m_proxies.size();
    QList<ServerAddress> addresses;
    std::vector<int> playerPings;
    for (const Proxy& proxy : m_proxies) {
        addresses.append(proxy.address);
        playerPings.push_back(proxy.playerPing);
    }
    std::vector<bool> usable = usableProxies(settings);
    std::vector<int> intoServer(m_servers.size() * n, kUnknownPing);
    std::vector<int> intoProxy = proxyLegs(usable, [&](qsizetype p, ServerAddress to, int ping) {
        if (const auto s = m_serverIndex.constFind(to.key()); s != m_serverIndex.cend())
            intoServer[*s * n + p] = ping;
    });
    RouteSearch search(addresses, std::move(playerPings), std::move(usable), std::move(intoProxy),
                       std::move(intoServer), std::clamp(settings.maxProxies, 0, kMaxRouteProxies));
    search.buildLayers();

    const int threshold = std::max(settings.thresholdMs, 0);
    QList<ServerRoute> routes;
    routes.reserve(m_servers.size());
    for (qsizetype s = 0; s < m_servers.size(); ++s) {
        ServerRoute& route = routes.emplace_back();
        route.server = m_servers[s];
        route.directPing = m_directPings[s];
        route.best = search.bestRoute(s, route.server);
        route.viaProxies =
            !route.best.isEmpty() &&
            (route.directPing < 0 || route.best.totalPing <= route.directPing - threshold);
    }
    return routes;
}

// A best-first search over routes: partial routes are taken in the order of their total so
// far plus the fastest possible rest (the shortest way on to the server, ignoring the limit of
// proxies and repeats, so never more than the true rest). Complete routes therefore come out
// fastest first, and, since a partial route is taken before a longer one of equal estimate,
// fewer proxies first on equal totals.
QList<ProxyRoute> RouteGraph::routesTo(ServerAddress server, const RouteSettings& settings,
                                       int count) const
{
    QList<ProxyRoute> found;
    const int maxHops = std::clamp(settings.maxProxies, 0, kMaxRouteProxies);
    const qsizetype n = m_proxies.size();
    if (count <= 0 || maxHops == 0 || n == 0 || !m_serverIndex.contains(server.key()) ||
        m_proxyIndex.contains(server.key()))
        return found;

    const std::vector<bool> usable = usableProxies(settings);
    std::vector<int> toServer(n, kUnknownPing);
    const std::vector<int> into = proxyLegs(usable, [&](qsizetype p, ServerAddress to, int ping) {
        if (to == server)
            toServer[p] = ping;
    });

    // The fastest rest from each usable proxy: Dijkstra's search backwards from the server.
    std::vector<int> rest(n, kUnknownPing);
    std::vector<bool> settled(n, false);
    for (qsizetype p = 0; p < n; ++p)
        rest[p] = usable[p] ? toServer[p] : kUnknownPing;
    for (;;) {
        qsizetype next = -1;
        for (qsizetype p = 0; p < n; ++p) {
            if (!settled[p] && rest[p] >= 0 && (next < 0 || rest[p] < rest[next]))
                next = p;
        }
        if (next < 0)
            break;
        settled[next] = true;
        for (qsizetype p = 0; p < n; ++p) {
            const int ping = into[next * n + p];
            if (usable[p] && ping >= 0 && (rest[p] < 0 || ping + rest[next] < rest[p]))
                rest[p] = ping + rest[next];
        }
    }

    struct Partial {
        int estimate; // total so far plus the fastest rest; the total when complete
        int total;
        int hops;
        bool complete;
        quint64 order; // first come first out among equals, so the answer is always the same
        std::array<qsizetype, kMaxRouteProxies> path;
        std::tuple<int, int, bool, quint64> key() const
        {
            return {estimate, hops, !complete, order};
        }
        bool operator>(const Partial& other) const { return key() > other.key(); }
    };
    std::priority_queue<Partial, std::vector<Partial>, std::greater<>> queue;
    quint64 pushed = 0;
    for (qsizetype p = 0; p < n; ++p) {
        const int ping = m_proxies[p].playerPing;
        if (usable[p] && ping >= 0 && rest[p] >= 0)
            queue.push({ping + rest[p], ping, 1, false, pushed++, {p}});
    }
    while (!queue.empty() && found.size() < count && pushed < kMaxPartialRoutes) {
        const Partial partial = queue.top();
        queue.pop();
        const auto begin = partial.path.cbegin();
        const auto end = begin + partial.hops;
        if (partial.complete) {
            if (!PrxFits(server, {begin, end},
                         [this](qsizetype p) { return m_proxies[p].address; }))
                continue;
            ProxyRoute& route = found.emplaceBack();
            route.server = server;
            route.totalPing = partial.total;
            for (auto hop = begin; hop < end; ++hop) {
                route.proxies.append(m_proxies[*hop].address);
                route.legPings.append(hop == begin ? m_proxies[*hop].playerPing
                                                   : into[*hop * n + *(hop - 1)]);
            }
            route.legPings.append(toServer[*(end - 1)]);
            continue;
        }
        const qsizetype last = *(end - 1);
        if (toServer[last] >= 0) {
            Partial done = partial;
            done.total += toServer[last];
            done.estimate = done.total;
            done.complete = true;
            done.order = pushed++;
            queue.push(done);
        }
        if (partial.hops == maxHops)
            continue;
        for (qsizetype q = 0; q < n; ++q) {
            const int ping = into[q * n + last];
            if (ping < 0 || rest[q] < 0 || std::find(begin, end, q) != end)
                continue;
            Partial longer = partial;
            longer.total += ping;
            longer.estimate = longer.total + rest[q];
            longer.path[longer.hops++] = q;
            longer.order = pushed++;
            queue.push(longer);
        }
    }
    return found;
}

ProxyRoute RouteGraph::routeThrough(ServerAddress server, const QList<ServerAddress>& proxies) const
{
    ProxyRoute route{server, proxies, {}, kUnknownPing};
    if (proxies.isEmpty())
        return route;
    const auto known = [this](ServerAddress proxy) -> const Proxy* {
        const qsizetype at = m_proxyIndex.value(proxy.key(), -1);
        return at < 0 ? nullptr : &m_proxies[at];
    };
    const Proxy* first = known(proxies.first());
    route.legPings.append(first ? first->playerPing : kUnknownPing);
    for (qsizetype i = 0; i < proxies.size(); ++i) {
        const Proxy* from = known(proxies[i]);
        const ServerAddress to = i + 1 < proxies.size() ? proxies[i + 1] : server;
        route.legPings.append(from ? reportedPing(*from, to) : kUnknownPing);
    }
    int total = 0;
    for (const int ping : std::as_const(route.legPings))
        total = total < 0 || ping < 0 ? kUnknownPing : total + ping;
    route.totalPing = total;
    return route;
}

} // namespace fenmarch
