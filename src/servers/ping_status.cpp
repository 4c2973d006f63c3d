/*
 * Decodes a proxy's pingstatus reply into ProxyPing entries. Only the header is checked, then
 * fixed-size entries are read until the data or the cap runs out.
 */
#include "servers/ping_status.h"

#include <QtEndian>

namespace fenmarch {

namespace {

constexpr QByteArrayView kPingStatusHeader("\xFF\xFF\xFF\xFF"
                                           "n");
constexpr qsizetype kEntrySize = 8;

} // namespace

std::optional<QList<ProxyPing>> ParsePingStatusReply(QByteArrayView datagram)
{
    if (!datagram.startsWith(kPingStatusHeader))
        return std::nullopt;
    const QByteArrayView entries = datagram.sliced(kPingStatusHeader.size());
    QList<ProxyPing> pings;
    for (qsizetype at = 0;
         at + kEntrySize <= entries.size() && pings.size() < kMaxPingStatusEntries;
         at += kEntrySize) {
        const char* entry = entries.data() + at;
        const auto ip = qFromBigEndian<quint32>(entry);
        const auto port = qFromLittleEndian<quint16>(entry + 4);
        // ip >> 24 is the first address byte, so entries for 0.x.x.x are skipped, like those with
        // port 0.
        if (ip >> 24 == 0 || port == 0)
            continue;
        const auto ping = qFromLittleEndian<qint16>(entry + 6);
        pings.append({{ip, port}, ping < 0 ? kUnknownPing : int(ping)});
    }
    return pings;
}

} // namespace fenmarch
