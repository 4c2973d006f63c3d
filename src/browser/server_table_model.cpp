#include "browser/server_table_model.h"

#include <algorithm>
#include <limits>

namespace fenmarch {
namespace {

QString PingText(const ServerInfo& server)
{
    switch (server.status) {
    case ServerStatus::Waiting:
        return QStringLiteral("…");
    case ServerStatus::Timeout:
    case ServerStatus::Unresolved:
        return QStringLiteral("timeout");
    case ServerStatus::Up:
        break;
    }
    return QString::number(server.ping);
}

qint64 PingKey(const ServerInfo& server)
{
    constexpr qint64 kUnanswered = std::numeric_limits<int>::max();
    switch (server.status) {
    case ServerStatus::Up:
        return server.ping;
    case ServerStatus::Waiting:
        return kUnanswered;
    case ServerStatus::Timeout:
    case ServerStatus::Unresolved:
        return kUnanswered + 1;
    }
    return kUnanswered;
}

// "a.b.c.d:port" with every number zero-padded, so that text order is numeric order; host
// names sort after addresses.
QString AddressKey(const QString& address)
{
    const QStringList parts = QString(address).replace(u':', u'.').split(u'.');
    if (parts.size() != 5)
        return address.toLower();
    QString key;
    for (const QString& part : parts) {
        bool ok = false;
        const uint number = part.toUInt(&ok);
        if (!ok)
            return address.toLower();
        key += QStringLiteral("%1.").arg(number, 5, 10, QLatin1Char('0'));
    }
    return key;
}

QString PlayersText(const ServerInfo& server)
{
    if (server.status != ServerStatus::Up)
        return {};
    return QStringLiteral("%1/%2").arg(server.players).arg(server.maxPlayers);
}

} // namespace

int ServerTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_servers.size());
}

int ServerTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServerTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_servers.size())
        return {};
    const ServerInfo& s = m_servers[index.row()];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case Name:
            return s.name;
        case Address:
            return s.address;
        case Map:
            return s.map;
        case Players:
            return PlayersText(s);
        case Ping:
            return PingText(s);
        case GameDir:
            return s.gameDir;
        }
    } else if (role == SortRole) {
        switch (index.column()) {
        case Players:
            // Fuller servers rank higher; the maximum breaks ties.
            return qint64(s.players) * 100000 + s.maxPlayers;
        case Ping:
            return PingKey(s);
        case Address:
            return AddressKey(s.address);
        default:
            return data(index, Qt::DisplayRole).toString().toLower();
        }
    } else if (role == Qt::TextAlignmentRole) {
        if (index.column() == Players || index.column() == Ping)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ServerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Name:
        return QStringLiteral("Name");
    case Address:
        return QStringLiteral("Address");
    case Map:
        return QStringLiteral("Map");
    case Players:
        return QStringLiteral("Players");
    case Ping:
        return QStringLiteral("Ping (ms)");
    case GameDir:
        return QStringLiteral("Game");
    }
    return {};
}

void ServerTableModel::clear()
{
    beginResetModel();
    m_servers.clear();
    m_rows.clear();
    endResetModel();
}

void ServerTableModel::apply(const QList<ServerInfo>& servers)
{
    QList<ServerInfo> added;
    QHash<QString, qsizetype> addedAt;
    int firstChanged = std::numeric_limits<int>::max();
    int lastChanged = -1;
    for (const ServerInfo& server : servers) {
        if (const auto row = m_rows.constFind(server.address); row != m_rows.cend()) {
            m_servers[*row] = server;
            firstChanged = std::min(firstChanged, *row);
            lastChanged = std::max(lastChanged, *row);
        } else if (const auto at = addedAt.constFind(server.address); at != addedAt.cend()) {
            added[*at] = server;
        } else {
            addedAt.insert(server.address, added.size());
            added.append(server);
        }
    }
    // One change signal for the whole batch: a sorting proxy then reorders once.
    if (lastChanged >= 0)
        emit dataChanged(index(firstChanged, 0), index(lastChanged, ColumnCount - 1));
    if (added.isEmpty())
        return;
    const int first = static_cast<int>(m_servers.size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    for (const ServerInfo& server : added) {
        m_rows.insert(server.address, static_cast<int>(m_servers.size()));
        m_servers.append(server);
    }
    endInsertRows();
}

void ServerTableModel::remove(const QString& address)
{
    const int row = rowOf(address);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_servers.removeAt(row);
    m_rows.remove(address);
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (*it > row)
            --*it;
    }
    endRemoveRows();
}

int ServerTableModel::answered() const
{
    return static_cast<int>(std::count_if(m_servers.cbegin(), m_servers.cend(), [](const auto& s) {
        return s.status == ServerStatus::Up;
    }));
}

int ServerTableModel::players() const
{
    int total = 0;
    for (const ServerInfo& s : m_servers) {
        if (s.status == ServerStatus::Up)
            total += s.players;
    }
    return total;
}

} // namespace fenmarch
