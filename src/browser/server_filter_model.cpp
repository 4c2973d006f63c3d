#include "browser/server_filter_model.h"

#include "browser/server_table_model.h"

#include <algorithm>

namespace fenmarch {
namespace {

bool MatchesText(const ServerInfo& s, const QString& text)
{
    const auto has = [&text](const QString& field) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    return has(s.name) || has(s.map) || has(s.address) || has(s.queriedAs) ||
           std::any_of(s.playerList.cbegin(), s.playerList.cend(),
                       [&has](const PlayerInfo& p) { return has(p.name); });
}

} // namespace

ServerFilterModel::ServerFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(ServerTableModel::SortRole);
    setDynamicSortFilter(true);
}

void ServerFilterModel::setServerModel(ServerTableModel* model)
{
    m_servers = model;
    setSourceModel(model);
}

void ServerFilterModel::setFilter(const ServerFilter& filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    invalidateFilter();
}

bool ServerFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_servers)
        return true;
    const ServerInfo& s = m_servers->server(sourceRow);
    const bool up = s.status == ServerStatus::Up;
    if (m_filter.hideEmpty && s.players + s.spectators == 0)
        return false;
    if (m_filter.hideFull && up && s.maxPlayers > 0 && s.players >= s.maxPlayers)
        return false;
    if (m_filter.maxPing > 0 && !(up && s.ping <= m_filter.maxPing))
        return false;
    const QString text = m_filter.text.trimmed();
    return text.isEmpty() || MatchesText(s, text);
}

} // namespace fenmarch
