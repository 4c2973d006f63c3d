#pragma once

#include "servers/route_finder.h"
#include "servers/server_info.h"

#include <QByteArray>

#include <optional>

namespace fenmarch {

// What `--list --routes` adds to a server's line.
struct RouteFields {
    ProxyRoute route;               // the way chosen; empty when the server is joined directly
    std::optional<int> pingEntries; // a proxy's: the entries of its pingstatus answer, if any
};

// One line of the command line's JSON Lines output, without the line break, keys in a fixed
// order: an answered server as
//   {"address","status":"up","ping","name","map","mode","matchStatus","players",
//    "maxPlayers","spectators","maxSpectators","gameDir","proxy":bool,"info":{rules},
//    "playerList":[{"name","frags","time","ping","team","spectator":bool,"bot":bool}]}
// ("players" counts players only, not spectators or bots), any other with its address and
// status only ("timeout"). With `routes`, every line ends in
//   "route":null (joined directly) or "route":{"ping":total,"via":["a.b.c.d:port",...]}
// and an answered proxy's has "pingEntries" (a number, or null without an answer) before it.
QByteArray ServerJsonLine(const ServerInfo& server, const RouteFields* routes = nullptr);

} // namespace fenmarch
