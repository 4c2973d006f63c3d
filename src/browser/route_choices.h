#pragma once

#include "servers/route_finder.h"

#include <QList>

namespace fenmarch {

// A route Join Through offers.
struct RouteChoice {
    ProxyRoute route;
    bool yourProxy = false; // one of the player's own proxies, offered whatever its pings
};

// Join Through offers at most this many routes found in the graph.
inline constexpr int kRouteChoices = 5;

// What Join Through offers for `server`: the route the table shows for it (`current`'s best,
// when it has one), then the other fastest routes of `graph` under `settings`, kRouteChoices
// at most; then each of `yourProxies` that is not excluded and not already offered as a
// route through it alone, as such a route, with the pings the graph knows.
QList<RouteChoice> JoinThroughChoices(ServerAddress server, const ServerRoute* current,
                                      const RouteGraph& graph, const RouteSettings& settings,
                                      const QList<ServerAddress>& yourProxies);

} // namespace fenmarch
