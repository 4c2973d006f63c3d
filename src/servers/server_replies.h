#pragma once

#include "servers/server_info.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace fenmarch {

// An IPv4 address and a port from a master's list, host byte order.
struct ServerAddress {
    quint32 ip = 0;
    quint16 port = 0;

    quint64 key() const { return (quint64(ip) << 16) | port; }
    QString toString() const; // "a.b.c.d:port"
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// Bounds on what one status reply may add, whatever its size.
inline constexpr int kMaxInfoPairs = 512;
inline constexpr int kMaxClientLines = 256;

// Reads one datagram of a master's list: FF FF FF FF 'd' '\n', then 6-byte entries (address
// and port, big-endian). Entries no server can have (address 0.0.0.0/8, port 0, multicast
// 224.0.0.0/4, reserved 240.0.0.0/4 with the broadcast 255.255.255.255) are dropped, and so
// is a cut-off last entry. An address ending in .255 is kept: in a network larger than a /24
// it is an ordinary host. nullopt when the datagram is not a list.
std::optional<QList<ServerAddress>> ParseMasterReply(QByteArrayView datagram);

// Reads a status reply: FF FF FF FF 'n', the serverinfo as \key\value pairs ending in a line
// break, then one line per client: userid frags time ping "name" "skin" top bottom ["team"].
// Reads leniently as far as the reply makes sense (a zero byte ends it; a client line whose
// userid is not a number is skipped) and fills the name, map, counts, game directory,
// version, serverinfo and player list of `info`. False when the datagram is not a status
// reply; `info` is then unchanged.
bool ParseStatusReply(QByteArrayView datagram, ServerInfo* info);

} // namespace fenmarch
