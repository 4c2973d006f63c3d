#pragma once

#include "servers/endpoint.h"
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
    static ServerAddress fromKey(quint64 key) { return {quint32(key >> 16), quint16(key)}; }
    QString toString() const; // "a.b.c.d:port"
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// "a.b.c.d:port" as an address: four decimal parts of 0 to 255 and a port of 1 to 65535;
// nullopt for a host name or anything else. Read by hand: it runs for every row of a list.
std::optional<ServerAddress> NumericAddress(QStringView text);
// The endpoint as an address when its host is "a.b.c.d" (never what inet_aton would make of
// "10.1"); nullopt for a host name.
std::optional<ServerAddress> NumericAddress(const Endpoint& endpoint);

// What one status reply keeps, whatever its size; the counts of players and spectators still
// cover every client line.
inline constexpr int kMaxRulesKept = 128;
inline constexpr int kMaxClientsKept = 64;
inline constexpr int kMaxStreamsKept = 8;
inline constexpr int kMaxViewersKept = 64; // over all the streams of a server

// Whether the address is on this machine (127.0.0.0/8).
bool IsLoopback(const ServerAddress& address);

// Reads one datagram of a master's list, sent from `master`: FF FF FF FF 'd' '\n', then
// 6-byte entries (address and port, big-endian). Entries no server can have (address
// 0.0.0.0/8, port 0, multicast 224.0.0.0/4, reserved 240.0.0.0/4 with the broadcast
// 255.255.255.255) are dropped, and so is a cut-off last entry. Loopback entries are servers
// that announced the wrong address to a remote master: they are kept only from a master on
// loopback itself. An address ending in .255 is kept: in a network larger than a /24 it is
// an ordinary host. nullopt when the datagram is not a list.
std::optional<QList<ServerAddress>> ParseMasterReply(QByteArrayView datagram,
                                                     const ServerAddress& master);

// Reads a status reply: FF FF FF FF 'n', the serverinfo as \key\value pairs ending in a line
// break, then one line per client: userid frags time ping "name" "skin" top bottom ["team"],
// then, when asked with flag 32, one line per QTV stream: qtv id "title" "address" viewers.
// Reads leniently as far as the reply makes sense (a zero byte ends it; a client line whose
// userid is not a number is skipped). Fills the texts, counts, mode, match status, proxy and
// relay flags, serverinfo, player list and streams of `info`, and leaves its address, status,
// ping and problem alone. Blanks around the mode, ktxmode, teamplay, maxclients and match
// status are ignored. A client is a spectator when its frags are "S" or -999 or less, its
// ping is negative (its size is kept as the ping) or its name starts with "\s\". The clients
// of a proxy or a relay are neither players nor spectators. A stream keeps its address only
// when QtvTarget::parse() takes it; kMaxStreamsKept streams are kept and streamCount counts
// them all. The country is the serverinfo `countrycode` when it is two letters (blanks around
// it ignored, in upper case, source Server), else unknown. False when the datagram is not a
// status reply; `info` is then unchanged.
bool ParseStatusReply(QByteArrayView datagram, ServerInfo* info);

// Reads a server's answer to `FF FF FF FF qtvusers` into the streams of `info`: FF FF FF FF
// 'n', then per stream a line `qtvusers id "name" "name"...` (`qtvusers id` for a stream no one
// watches). Each stream gets the viewers of the line with its id, at most kMaxViewersKept over
// all streams; other lines are skipped. The header is a status reply's: ask on a socket of its
// own. False when the datagram does not start with the header; `info` is then unchanged.
bool ParseQtvUsersReply(QByteArrayView datagram, ServerInfo* info);

// Whether the datagram answers a ping ("FF FF FF FF k\n"): the single byte 'l', no header.
bool IsPingReply(QByteArrayView datagram);

} // namespace fenmarch
