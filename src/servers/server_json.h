#pragma once

#include "servers/server_info.h"

#include <QByteArray>

namespace fenmarch {

// One line of the command line's JSON Lines output, without the line break: an answered
// server with its status, rules and players, keys in a fixed order, or a timed-out one with
// its address only.
QByteArray ServerJsonLine(const ServerInfo& server);

} // namespace fenmarch
