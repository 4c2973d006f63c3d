#include "browser/server_order.h"

#include "browser/server_table_model.h"
#include "browser/stream_text.h"

#include <compare>

namespace fenmarch {
namespace {

int Rank(ServerStatus status)
{
    switch (status) {
    case ServerStatus::Up:
        return 0;
    case ServerStatus::Waiting:
        return 1;
    case ServerStatus::Timeout:
    case ServerStatus::Unresolved:
        break;
    }
    return 2;
}

std::weak_ordering Text(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) <=> 0;
}

// The proxies a Join passes: none for a server joined directly or whose route is unknown.
qsizetype Hops(const ServerRoute* route)
{
    return route && route->viaProxies ? route->best.proxies.size() : 0;
}

// Two servers that answered, by a column that needs only their records.
std::weak_ordering ByColumn(const ServerInfo& a, const ServerInfo& b, int column)
{
    switch (column) {
    case ServerTableModel::Name:
        return Text(a.name, b.name);
    case ServerTableModel::Mode:
        return Text(a.mode, b.mode);
    case ServerTableModel::Map:
        return Text(a.map, b.map);
    case ServerTableModel::Players:
        // Fuller servers rank higher; then more spectators, then more slots.
        if (a.players != b.players)
            return a.players <=> b.players;
        if (a.spectators != b.spectators)
            return a.spectators <=> b.spectators;
        return a.maxPlayers <=> b.maxPlayers;
    case ServerTableModel::Qtv:
        // More viewers rank higher; then more streams, so a stream nobody watches yet ranks
        // above no stream.
        if (const int x = QtvViewers(a), y = QtvViewers(b); x != y)
            return x <=> y;
        return a.streamCount <=> b.streamCount;
    case ServerTableModel::Status:
        return Text(a.matchStatus, b.matchStatus);
    case ServerTableModel::GameDir:
        return Text(a.gameDir, b.gameDir);
    }
    return std::weak_ordering::equivalent;
}

} // namespace

bool ServerOrder::operator()(int a, int b) const
{
    const ServerInfo& x = m_model.server(a);
    const ServerInfo& y = m_model.server(b);
    if (const int rx = Rank(x.status), ry = Rank(y.status); rx != ry)
        return rx < ry;
    if (x.status == ServerStatus::Up) {
        std::weak_ordering order = std::weak_ordering::equivalent;
        switch (m_column) {
        case ServerTableModel::Address:
            order = m_model.addressOrder(a) <=> m_model.addressOrder(b);
            break;
        case ServerTableModel::Country:
            // Unknown countries come last, whichever the direction.
            if (x.country.code.isEmpty() != y.country.code.isEmpty())
                return y.country.code.isEmpty();
            order = QString::compare(x.country.code, y.country.code) <=> 0;
            break;
        case ServerTableModel::Route:
            order = Hops(m_model.route(a)) <=> Hops(m_model.route(b));
            if (order != 0)
                break;
            [[fallthrough]];
        case ServerTableModel::Ping:
            order = m_model.ping(a) <=> m_model.ping(b);
            break;
        default:
            order = ByColumn(x, y, m_column);
        }
        if (order != 0)
            return m_order == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    if (const quint64 ax = m_model.addressOrder(a), ay = m_model.addressOrder(b); ax != ay)
        return ax < ay;
    return x.queriedAs < y.queriedAs; // names that could not be resolved
}

} // namespace fenmarch
