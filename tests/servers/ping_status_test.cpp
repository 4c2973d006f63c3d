/*
 * Checks ParsePingStatusReply against datagrams built from a reply header followed by 8-byte
 * entries. Each case compares the parsed list, or std::nullopt for a datagram that is not a
 * ping-status reply. A last check shows that a reply far too long is cut to kMaxPingStatusEntries
 * entries.
 */
#include "servers/ping_status.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// Lays out one entry the way the parser reads it: the address high byte first, then the port and
// the ping low byte first.
QByteArray Entry(quint32 ip, quint16 port, qint16 ping)
{
    // The ping goes through quint16 so that a negative ping keeps its two's-complement bytes; -1
    // gives two 0xFF bytes.
    const char bytes[8] = {char(ip >> 24), char(ip >> 16),  char(ip >> 8),       char(ip),
                           char(port),     char(port >> 8), char(quint16(ping)), char(ping >> 8)};
    return QByteArray(bytes, 8);
}

TEST(ParsePingStatusReply, ReadsLittleEndianEntriesAndDropsTheRest)
{
    const QByteArray header("\xFF\xFF\xFF\xFFn");
    // Expected for the datagrams the parser must reject: a master-list header ("d\n") and a
    // datagram with no header at all.
    const std::optional<QList<ProxyPing>> none;
    const struct {
        const char* what;
        QByteArray datagram;
        std::optional<QList<ProxyPing>> expected;
    } cases[] = {
        {"entries", header + Entry(0xC0000205, 27500, 25) + Entry(0x7F000001, 30000, 300),
         QList<ProxyPing>{{{0xC0000205, 27500}, 25}, {{0x7F000001, 30000}, 300}}},
        {"unreachable", header + Entry(0x0A000001, 1, -1) + Entry(0x0A000002, 2, -32768),
         QList<ProxyPing>{{{0x0A000001, 1}, kUnknownPing}, {{0x0A000002, 2}, kUnknownPing}}},
        {"no address, no port, cut-off entry",
         header + Entry(0x00000001, 27500, 5) + Entry(0x0A000001, 0, 5) +
             Entry(0x0A000003, 27500, 0) + Entry(0x0A000004, 27500, 5).left(7),
         QList<ProxyPing>{{{0x0A000003, 27500}, 0}}},
        {"no entries", header, QList<ProxyPing>{}},
        {"master list", QByteArray(4, '\xFF') + "d\n" + Entry(0x0A000001, 1, 1), none},
        {"no header", Entry(0x0A000001, 1, 1), none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePingStatusReply(c.datagram), c.expected) << c.what;
    // 9000 entries of 8 bytes give 72,000 bytes; the parsed list stops at kMaxPingStatusEntries.
    EXPECT_EQ(ParsePingStatusReply(header + Entry(0x0A000001, 1, 1).repeated(9000))->size(),
              kMaxPingStatusEntries);
}

} // namespace
} // namespace fenmarch
