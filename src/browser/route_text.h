#pragma once

#include "servers/route_finder.h"
#include "servers/server_country.h"

#include <QString>

namespace fenmarch {

// How the window writes routes through proxies: in the Route column, its tooltips, the route
// details, Join Through and the status bar.

// The proxies in order: "192.0.2.10:30000 → 192.0.2.20:30000".
QString ProxyPath(const QList<ServerAddress>& proxies);
// The same for a screen reader or a sentence: "192.0.2.10:30000 and 192.0.2.20:30000".
QString ProxyList(const QList<ServerAddress>& proxies);
// "1 proxy", "2 proxies".
QString ProxyCount(qsizetype count);
// A stop on a route with its country's code beside it, so that a route that leaves the
// continent shows: "192.0.2.10:30000 (SE)"; the address alone when the country is unknown.
QString HopText(const QString& address, const ServerCountry& country);
// "38 ms", or "unknown" for kUnknownPing.
QString PingText(int ping);

// The Route cell: "38 via 2" (the routed ping and the number of proxies) when the route goes
// through proxies; "direct" for a server that answered and is joined directly; otherwise
// nothing (no route known yet, a proxy, or a server that did not answer and no route reaches).
QString RouteCellText(bool answered, bool proxy, const ServerRoute* route);
// For the tooltip and a screen reader: "38 ms through 192.0.2.10:30000 and 192.0.2.20:30000;
// 200 ms direct", "direct", or nothing as RouteCellText().
QString RouteSentence(bool answered, bool proxy, const ServerRoute* route);
// A route the player may pick: "38 ms through 192.0.2.10:30000 → 192.0.2.20:30000", with
// "ping unknown" when a leg was never measured.
QString RouteChoiceText(const ProxyRoute& route);

} // namespace fenmarch
