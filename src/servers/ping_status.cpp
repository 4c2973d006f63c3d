#include "servers/ping_status.h"

namespace fenmarch {

namespace {

constexpr QByteArrayView kPingStatusHeader("\xFF\xFF\xFF\xFF"
                                           "n");
constexpr qsizetype kEntrySize = 8;

quint16 LittleEndian16(const uchar* bytes)
{
    return quint16(bytes[0] | (bytes[1] << 8));
}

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
        const auto* entry = reinterpret_cast<const uchar*>(entries.data() + at);
        const quint32 ip =
            quint32(entry[0]) << 24 | quint32(entry[1]) << 16 | quint32(entry[2]) << 8 | entry[3];
        const quint16 port = LittleEndian16(entry + 4);
        if (ip >> 24 == 0 || port == 0)
            continue;
        const auto ping = qint16(LittleEndian16(entry + 6));
        pings.append({{ip, port}, ping < 0 ? kUnknownPing : int(ping)});
    }
    return pings;
}

} // namespace fenmarch
