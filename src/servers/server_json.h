#pragma once

#include "servers/server_info.h"

#include <QByteArray>

namespace fenmarch {

// One line of the command line's JSON Lines output, without the line break, keys in a fixed
// order: an answered server as
//   {"address","status":"up","ping","name","map","mode","matchStatus","players",
//    "maxPlayers","spectators","maxSpectators","gameDir","proxy":bool,"info":{rules},
//    "playerList":[{"name","frags","time","ping","team","spectator":bool,"bot":bool}]}
// ("players" counts players only, not spectators or bots), any other with its address and
// status only ("timeout").
QByteArray ServerJsonLine(const ServerInfo& server);

} // namespace fenmarch
