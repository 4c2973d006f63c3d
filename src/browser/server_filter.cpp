/*
 * Decides whether one server passes the filter bar: proxy kind, occupancy, fullness, ping and
 * region are checked first, and only then is the trimmed text searched in the server's fields,
 * player names and stream titles.
 */
#include "browser/server_filter.h"

#include "servers/server_info.h"

#include <algorithm>

namespace fenmarch {
namespace {

bool MatchesText(const ServerInfo& s, const QString& text)
{
    const auto has = [&text](const QString& field) {
        return field.contains(text, Qt::CaseInsensitive);
    };
    return has(s.name) || has(s.map) || has(s.address) || has(s.queriedAs) || has(s.gameDir) ||
           has(s.mode) || has(s.country.code) || has(s.country.name) ||
           std::any_of(s.playerList.cbegin(), s.playerList.cend(),
                       [&has](const PlayerInfo& p) { return has(p.name); }) ||
           std::any_of(s.streams.cbegin(), s.streams.cend(),
                       [&has](const QtvStream& stream) { return has(stream.title); });
}

} // namespace

bool ServerFilter::accepts(const ServerInfo& s, int ping) const
{
    const bool up = s.status == ServerStatus::Up;
    if ((s.proxy || s.relay) && !showProxies)
        return false;
    if (hideEmpty && s.players + s.spectators == 0)
        return false;
    // A server counts as full only while up with a positive maximum, so one reporting a limit of 0
    // is never hidden as full.
    if (hideFull && up && s.maxPlayers > 0 && s.players >= s.maxPlayers)
        return false;
    // Under a ping limit, a server that is not up fails whatever its ping value.
    if (maxPing > 0 && !(up && ping <= maxPing))
        return false;
    if (!region.isEmpty() && s.country.region != region)
        return false;
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || MatchesText(s, trimmed);
}

} // namespace fenmarch
