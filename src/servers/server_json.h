#pragma once

#include "servers/qtv_source_list.h"
#include "servers/route_finder.h"
#include "servers/server_info.h"

#include <QByteArray>

#include <optional>

namespace fenmarch {

// One line of the command line's JSON Lines output, without the line break, keys in a fixed
// order: an answered server as
//   {"address","status":"up","ping","name","map","mode","matchStatus","players",
//    "maxPlayers","spectators","maxSpectators","gameDir","proxy":bool,"relay":bool,
//    "info":{rules},"playerList":[{"name","frags","time","ping","team","spectator":bool,
//    "bot":bool}],"qtv":[{"id","title","address":"3@host:port" or null,"viewers",
//    "viewerNames":[...]}]}
// ("players" counts players only, not spectators or bots; "qtv" holds the streams kept, []
// when there are none), any other with its address and status only ("timeout").
QByteArray ServerJsonLine(const ServerInfo& server);

// What `--list --routes` adds to a server's line.
struct RouteFields {
    ProxyRoute route;               // the way chosen; empty when the server is joined directly
    bool proxy = false;             // the line is an answered proxy's
    std::optional<int> pingEntries; // a proxy's: the entries of its pingstatus answer, if any
};

// `line`, a ServerJsonLine, ending in
//   "route":null (joined directly) or "route":{"ping":total,"via":["a.b.c.d:port",...]}
// and a proxy's with "pingEntries" (a number, or null without an answer) before that.
QByteArray WithRouteFields(QByteArray line, const RouteFields& fields);

// `line`, a relay's ServerJsonLine, ending in its streams from the relay itself:
//   "sources":[{"id","title","upstream","address"}],"sourcesStatus","sourcesMessage"
// with the status "listed", "password", "refused", "cut" or "failed" and the message null
// when there is none.
QByteArray WithSourceFields(QByteArray line, const QtvSourceList& sources);

} // namespace fenmarch
