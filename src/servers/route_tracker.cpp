/*
 * Keeps a RouteGraph for one refresh and turns it into a list of route changes. Each setter
 * forwards to the graph and marks the routes stale. takeChanges recomputes every route with
 * findRoutes and compares each one by position with the list it returned last time. restart
 * replaces the graph and empties that list, so the next takeChanges compares against nothing.
 */
#include "servers/route_tracker.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace fenmarch {

namespace {

// Off unless asked for (QT_LOGGING_RULES="fenmarch.routes.debug=true"): one line per
// computation, which the benchmark reads.
Q_LOGGING_CATEGORY(lcRoutes, "fenmarch.routes", QtInfoMsg)

bool IsKnown(const ServerRoute& route)
{
    // A server with neither a direct ping nor a route has nothing to show, so a new server is held
    // back until one of them is known.
    return route.directPing >= 0 || !route.best.isEmpty();
}

} // namespace

void RouteTracker::restart(const RouteSettings& settings)
{
    m_graph = RouteGraph();
    m_settings = settings;
    m_routes.clear();
    m_stale = false;
}

void RouteTracker::setSettings(const RouteSettings& settings)
{
    m_settings = settings;
    m_stale = true;
}

void RouteTracker::setServer(ServerAddress server, int directPing)
{
    m_graph.setServer(server, directPing);
    m_stale = true;
}

void RouteTracker::setProxy(ServerAddress proxy, int playerPing)
{
    m_graph.setProxy(proxy, playerPing);
    m_stale = true;
}

void RouteTracker::setProxyReport(ServerAddress proxy, const QList<ProxyPing>& report)
{
    m_graph.setProxyReport(proxy, report);
    m_stale = true;
}

QList<ServerRoute> RouteTracker::takeChanges()
{
    QElapsedTimer spent;
    spent.start();
    QList<ServerRoute> routes = m_graph.findRoutes(m_settings);
    QList<ServerRoute> changed;
    for (qsizetype i = 0; i < routes.size(); ++i) {
        // findRoutes keeps the order in which servers were added, so index i names the same server
        // as last time; indexes past the old list are servers added since.
        if (i < m_routes.size() ? routes[i] != m_routes[i] : IsKnown(routes[i]))
            changed.append(routes[i]);
    }
    m_routes = std::move(routes);
    m_stale = false;
    qCDebug(lcRoutes, "routes: %lld servers, %lld changed, %.2f ms",
            static_cast<long long>(m_routes.size()), static_cast<long long>(changed.size()),
            spent.nsecsElapsed() / 1e6);
    return changed;
}

} // namespace fenmarch
