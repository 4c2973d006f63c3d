/*
 * Builds Join Through's list. Routes from the graph come first, with the shown best route in front
 * and kRouteChoices as the cap, then routes through the player's own proxies alone, marked
 * yourProxy.
 */
#include "browser/route_choices.h"

#include <algorithm>

namespace fenmarch {

QList<RouteChoice> JoinThroughChoices(ServerAddress server, const ServerRoute* current,
                                      const RouteGraph& graph, const RouteSettings& settings,
                                      const QList<ServerAddress>& yourProxies)
{
    QList<ProxyRoute> routes;
    if (current && !current->best.isEmpty())
        routes.append(current->best);
    for (const ProxyRoute& route : graph.routesTo(server, settings, kRouteChoices)) {
        // Routes are told apart by their proxy lists alone, so the current best route is not
        // offered twice even when the graph's copy carries other pings.
        const bool offered = std::any_of(routes.cbegin(), routes.cend(), [&](const ProxyRoute& r) {
            return r.proxies == route.proxies;
        });
        if (!offered && routes.size() < kRouteChoices)
            routes.append(route);
    }
    QList<RouteChoice> choices;
    for (const ProxyRoute& route : std::as_const(routes))
        choices.append({route, false});
    for (const ServerAddress& proxy : yourProxies) {
        const QList<ServerAddress> alone{proxy};
        const bool offered = std::any_of(routes.cbegin(), routes.cend(),
                                         [&](const ProxyRoute& r) { return r.proxies == alone; });
        // The cap holds only for routes from the graph: the player's own proxies are added beyond
        // it, except the server itself and excluded proxies.
        if (!offered && proxy != server && !settings.excluded.contains(proxy))
            choices.append({graph.routeThrough(server, alone), true});
    }
    return choices;
}

} // namespace fenmarch
