#pragma once

#include "servers/server_replies.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace fenmarch {

inline constexpr int kUnknownPing = -1; // not measured, no answer, or unreachable

// One line of a proxy's `pingstatus` answer: the proxy's own ping to a server or to another
// proxy, in milliseconds, or kUnknownPing when the proxy cannot reach it.
struct ProxyPing {
    ServerAddress address;
    int ping = kUnknownPing;
    friend bool operator==(const ProxyPing&, const ProxyPing&) = default;
};

// A datagram holds at most about 8,000 entries; a proxy lists a few hundred.
inline constexpr int kMaxPingStatusEntries = 4096;

// Reads a proxy's answer to `FF FF FF FF pingstatus`: FF FF FF FF 'n', then 8-byte entries of
// 4 address bytes in wire order (a.b.c.d), the port as a little-endian 16-bit number and the
// ping as a little-endian signed 16-bit number (negative, such as -1 sent as FF FF: the proxy
// cannot reach that address; every negative ping reads as kUnknownPing). Entries with an
// address 0.x.x.x or port 0 are dropped, and so is a cut-off last entry; at most
// kMaxPingStatusEntries are read. nullopt when the datagram does not start with the header.
//
// The header is the one a status reply starts with, so a status reply reads here as a list of
// junk entries and this answer reads as a status reply: ask `pingstatus` from a socket of its
// own, never from the one that asks for status.
std::optional<QList<ProxyPing>> ParsePingStatusReply(QByteArrayView datagram);

} // namespace fenmarch
