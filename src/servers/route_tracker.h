#pragma once

#include "servers/route_finder.h"

#include <QList>

namespace fenmarch {

// The routes of one refresh while its answers arrive: keeps what is known in a RouteGraph,
// computes the routes when asked and hands over only those that changed since the last time.
class RouteTracker {
public:
    // Forgets everything: a new refresh.
    void restart(const RouteSettings& settings);
    void setSettings(const RouteSettings& settings);

    // As RouteGraph's setters; each makes the routes stale.
    void setServer(ServerAddress server, int directPing);
    void setProxy(ServerAddress proxy, int playerPing);
    void setProxyReport(ServerAddress proxy, const QList<ProxyPing>& report);

    // Whether anything changed since the last takeChanges().
    bool isStale() const { return m_stale; }
    // What the routes are computed from.
    const RouteGraph& graph() const { return m_graph; }

    // Computes every route and returns those that differ from the ones returned before, in
    // the order the servers were added. A server not returned before counts as changed once
    // it has a direct ping or a route.
    QList<ServerRoute> takeChanges();

private:
    RouteGraph m_graph;
    RouteSettings m_settings;
    QList<ServerRoute> m_routes; // as last computed
    bool m_stale = false;
};

} // namespace fenmarch
