#pragma once

#include "servers/qtv_target.h"
#include "servers/route_finder.h"

#include <QByteArray>
#include <QString>

namespace fenmarch {

// The longest name and team the connect file holds; a longer one is cut, which keeps the file
// far inside the 5,000 bytes the launcher reads.
inline constexpr qsizetype kMaxNameBytes = 31;
inline constexpr qsizetype kMaxTeamBytes = 15;

// The player lines that precede the connect command in the game's connect file.
struct ConnectPlayer {
    QString name; // no line when empty
    QString team; // no line when empty
    bool spectator = false;
};

// `text` as a name or team stands in its quotes in the connect file: printable ASCII other
// than `"`, `;`, `\` and `$` (so it can neither leave its quotes, start another command, nor
// be read as a userinfo key or a macro), without the word "connect" followed by a blank
// (which the launcher would take for the connect command), then cut to `maxBytes`.
QByteArray ConnectFileText(const QString& text, qsizetype maxBytes);

// The bytes of id1/GameSpy.cfg for joining `address` ("host:port"), each line ending in CR LF:
// `name "..."`, `team "..."`, `spectator "0"` or `"1"` as the old server browser wrote them
// (the name and team are ConnectFileText, at most kMaxNameBytes and kMaxTeamBytes), then
//   setinfo prx "P2:port@...@S:port"   the rest of the route after the first proxy, or ""
//                                      without a route, which clears one left from before
//   cl_proxyaddr ""                    one common client's own proxy chain, which would
//                                      override prx; other clients ignore the line
//   connect P1:port                    the route's first proxy, or `address` without a route
// A route's addresses are numeric; the launcher's "IP:" box shows what follows "connect".
QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address,
                            const ProxyRoute& route = {});

// The bytes of id1/GameSpy.cfg for watching `target` on QTV: the player lines, `setinfo prx ""`
// and `cl_proxyaddr ""` as for a direct join (a stream is watched directly), then
//   qtvplay <target>                   "3@host:port" or "file:name.mvd@host:port"
// in place of the connect command, which the file then lacks.
QByteArray WatchFileBytes(const ConnectPlayer& player, const QtvTarget& target);

} // namespace fenmarch
