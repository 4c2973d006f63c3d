#pragma once

#include "servers/endpoint.h"
#include "servers/qtv_target.h"

#include <QList>
#include <QString>

namespace fenmarch {

struct QtvSourceList;
struct ServerInfo;

// A stream the player may watch.
struct WatchChoice {
    QString title;    // readable
    QtvTarget target; // what qtvplay plays
    // What Recent keeps: the game server whose stream it is, or the relay that offers it, by
    // the endpoint it was asked as.
    Endpoint watched;
    friend bool operator==(const WatchChoice&, const WatchChoice&) = default;
};

// The streams of `server` that can be watched, in its order (newest first): a game server's
// streams with an address, or a relay's sources from `relaySources` (nullptr while they are
// not known). None for a server that has not answered, a proxy, or streams without address.
QList<WatchChoice> WatchChoices(const ServerInfo& server, const QtvSourceList* relaySources);

// A menu entry for a choice: "Heronry Final: reed vs heron (3@127.0.0.1:28000)".
QString WatchChoiceText(const WatchChoice& choice);

} // namespace fenmarch
