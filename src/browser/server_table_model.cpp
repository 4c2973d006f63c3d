/*
 * Holds one row per server, with its parsed record, the route last given for it, its address as a
 * number for sorting and a revision number, and turns each row into the text, icons, tooltips and
 * roles a view asks for. apply() takes whole batches: it keeps m_index (key to row) and m_counts
 * in step with m_rows, replaces the records of keys already present and appends new keys in one
 * insertion, while remove() deletes a row and shifts the index after it. data() derives every cell
 * from the record, from the effective ping given by ping() and the route, and from the friend list
 * set by setFriends(). The helpers in the anonymous namespace build each column's text and the
 * fuller sentences read out to screen readers.
 */
#include "browser/server_table_model.h"

#include "browser/country_cell.h"
#include "browser/friends.h"
#include "browser/route_text.h"
#include "browser/stream_text.h"

#include <QFont>
#include <QIcon>

#include <algorithm>
#include <limits>

namespace fenmarch {
namespace {

// "a.b.c.d:port" as ServerAddress::key(); a server without an address sorts after them all.
quint64 AddressOrder(QStringView address)
{
    // A name, or an empty address, gives no number, so such a row sorts after every numeric
    // address.
    const std::optional<ServerAddress> numeric = NumericAddress(address);
    return numeric ? numeric->key() : std::numeric_limits<quint64>::max();
}

// Adds a row to the model's counts (`sign` 1), or takes it out (-1).
void Tally(ServerTableModel::Counts& counts, const ServerInfo& server, int sign)
{
    // Up rows count as proxy first, else relay, else answered, and only they add players; apply()
    // and remove() take out the same record they once added, so the counts stay exact.
    switch (server.status) {
    case ServerStatus::Up:
        (server.proxy ? counts.proxies : server.relay ? counts.relays : counts.answered) += sign;
        counts.players += sign * server.players;
        break;
    case ServerStatus::Waiting:
        counts.waiting += sign;
        break;
    case ServerStatus::Timeout:
    case ServerStatus::Unresolved:
        counts.silent += sign;
        break;
    }
}

// `ping` is the effective one.
QString PingText(const ServerInfo& server, int ping)
{
    switch (server.status) {
    case ServerStatus::Waiting:
        return QStringLiteral("…");
    case ServerStatus::Timeout:
        return QStringLiteral("timeout");
    case ServerStatus::Unresolved:
        return QStringLiteral("no address");
    case ServerStatus::Up:
        break;
    }
    // Only Up reaches here. For example, a route via proxies with a total ping of 80 shows "80"
    // even when the direct ping is 40.
    return QString::number(ping);
}

// A server that answered shows its name; one that could not be asked says why.
QString NameText(const ServerInfo& server)
{
    if (server.status == ServerStatus::Up || server.status == ServerStatus::Waiting)
        return server.name;
    // An empty problem text reads "no answer".
    return server.problem.isEmpty() ? QStringLiteral("no answer") : server.problem;
}

// A server asked by name shows that name.
QString AddressText(const ServerInfo& server)
{
    return server.queriedAs.isEmpty() ? server.address : server.queriedAs;
}

// "6/8", and "6/8 +2" with two spectators; nothing for a proxy, whose clients are passing
// through to other servers, nor for a QTV relay, whose clients are viewers.
QString PlayersText(const ServerInfo& server)
{
    // The empty text for these rows is also what AccessibleText() checks before it speaks a
    // Players cell.
    if (server.status != ServerStatus::Up || server.proxy || server.relay)
        return {};
    QString text = QStringLiteral("%1/%2").arg(server.players).arg(server.maxPlayers);
    if (server.spectators > 0)
        text += QStringLiteral(" +%1").arg(server.spectators);
    return text;
}

// What a screen reader says for a cell whose text is terse; `ping` is the effective one.
QString AccessibleText(const ServerInfo& server, int column, int ping, const ServerRoute* route)
{
    // For example, 6 players of 8 with 2 spectators gives "6 of 8 players, 2 spectators"; with 1
    // spectator it gives "1 spectator", without the "s".
    if (!PlayersText(server).isEmpty() && column == ServerTableModel::Players) {
        QString text =
            QStringLiteral("%1 of %2 players").arg(server.players).arg(server.maxPlayers);
        if (server.spectators > 0)
            text += QStringLiteral(", %1 spectator%2")
                        .arg(server.spectators)
                        .arg(server.spectators == 1 ? "" : "s");
        return text;
    }
    const bool up = server.status == ServerStatus::Up;
    // Through proxies the number alone would hide which way the ping was measured, so the whole
    // route sentence is spoken instead.
    if (up && column == ServerTableModel::Ping && route && route->viaProxies)
        return RouteSentence(up, server.proxy, route);
    if (up && column == ServerTableModel::Ping)
        return QStringLiteral("%1 ms").arg(ping);
    // The Route column speaks for every status; `up` tells RouteSentence() whether the server
    // answered.
    if (column == ServerTableModel::Route)
        return RouteSentence(up, server.proxy, route);
    if (column == ServerTableModel::Country)
        return CountryDescription(server.country);
    if (column == ServerTableModel::Qtv)
        return StreamsDescription(server);
    return {};
}

QString Text(const ServerInfo& s, int column, int ping, const ServerRoute* route)
{
    switch (column) {
    case ServerTableModel::Name:
        return NameText(s);
    case ServerTableModel::Address:
        return AddressText(s);
    case ServerTableModel::Country:
        return s.country.code;
    case ServerTableModel::Mode:
        return s.mode;
    case ServerTableModel::Map:
        return s.map;
    case ServerTableModel::Players:
        return PlayersText(s);
    case ServerTableModel::Qtv:
        return StreamCellText(s);
    case ServerTableModel::Status:
        // A server that has not answered shows no match status, even if its record holds an old
        // one.
        return s.status == ServerStatus::Up ? s.matchStatus : QString();
    case ServerTableModel::Ping:
        return PingText(s, ping);
    case ServerTableModel::Route:
        return RouteCellText(s.status == ServerStatus::Up, s.proxy, route);
    case ServerTableModel::GameDir:
        return s.gameDir;
    }
    return {};
}

} // namespace

QStringList ServerTableModel::columnNames()
{
    return {QStringLiteral("name"),  QStringLiteral("address"), QStringLiteral("country"),
            QStringLiteral("mode"),  QStringLiteral("map"),     QStringLiteral("players"),
            QStringLiteral("qtv"),   QStringLiteral("status"),  QStringLiteral("ping"),
            QStringLiteral("route"), QStringLiteral("game")};
}

QString ServerTableModel::keyOf(const ServerInfo& server)
{
    // Unresolved names have no address, so they are keyed, and found again on a later reply, by
    // the endpoint asked.
    return server.address.isEmpty() ? server.queriedAs : server.address;
}

int ServerTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ServerTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServerTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ServerInfo& s = m_rows[index.row()].info;
    const bool up = s.status == ServerStatus::Up;
    const ServerRoute* route = this->route(index.row());
    const int ping = this->ping(index.row());
    // Evaluated only for the roles that need it; outside the Name column, or with no friend list
    // set, it gives an empty list.
    const auto friendsHere = [&] {
        return index.column() == Name && m_friends ? m_friends->on(s) : QList<FriendSighting>();
    };
    switch (role) {
    case Qt::DisplayRole:
        return Text(s, index.column(), ping, route);
    case Qt::DecorationRole:
        if (!friendsHere().isEmpty())
            return FriendIcon();
        if (index.column() == Country)
            return CountryFlag(s.country.code);
        break;
    case Qt::AccessibleDescriptionRole:
        if (const QList<FriendSighting> friends = friendsHere(); !friends.isEmpty())
            return FriendsHereText(friends);
        break;
    case Qt::ToolTipRole:
        if (const QList<FriendSighting> friends = friendsHere(); !friends.isEmpty())
            return Text(s, Name, ping, route) + u'\n' + FriendsHereText(friends);
        // For a server asked by name, the tooltip shows that name followed by its address in
        // parentheses.
        if (index.column() == Address && AddressText(s) != s.address && !s.address.isEmpty())
            return QStringLiteral("%1 (%2)").arg(AddressText(s), s.address);
        // These columns prefer the fuller sentence in their tooltip; when there is none, the
        // cell's own text is used below.
        if (index.column() == Ping || index.column() == ServerTableModel::Route ||
            index.column() == Country || index.column() == Qtv)
            if (const QString text = AccessibleText(s, index.column(), ping, route);
                !text.isEmpty())
                return text;
        return Text(s, index.column(), ping, route);
    case Qt::AccessibleTextRole:
        if (const QString text = AccessibleText(s, index.column(), ping, route); !text.isEmpty())
            return text;
        return Text(s, index.column(), ping, route);
    case RawTextRole:
        if (index.column() == Name && up)
            return s.rawName;
        break;
    case PingRole:
        // No value for a server that has not answered, so its Ping cell is drawn from the text
        // ("timeout", "…") alone.
        if (index.column() == Ping && up)
            return ping;
        break;
    case Qt::FontRole:
        // The reason a server could not be asked stands where its name would be.
        if (index.column() == Name && !up && s.status != ServerStatus::Waiting) {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Players || index.column() == Qtv || index.column() == Ping)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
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
    case Country:
        return QStringLiteral("Country");
    case Mode:
        return QStringLiteral("Mode");
    case Map:
        return QStringLiteral("Map");
    case Players:
        return QStringLiteral("Players");
    case Qtv:
        return tr("QTV");
    case Status:
        return QStringLiteral("Status");
    case Ping:
        return QStringLiteral("Ping (ms)");
    case Route:
        return QStringLiteral("Route");
    case GameDir:
        return QStringLiteral("Game");
    }
    return {};
}

void ServerTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    m_counts = {};
    endResetModel();
}

void ServerTableModel::apply(const QList<ServerInfo>& servers, const QList<ServerRoute>& routes)
{
    // Rows numbered from `first` up sit in `added` until the single insertion at the end.
    const int first = static_cast<int>(m_rows.size());
    QList<Row> added;
    int firstChanged = std::numeric_limits<int>::max();
    int lastChanged = -1;
    for (const ServerInfo& server : servers) {
        // The new record is counted before the lookup; for a repeated key the old record is taken
        // out again below.
        Tally(m_counts, server, 1);
        // New rows are indexed at once, where they will be, so a repeat finds them.
        const qsizetype known = m_index.size();
        // operator[] inserts a default entry for an unknown key, so a growing index is what marks
        // the key as new; the row is set at once to where the record will land. For example, with
        // 10 rows and 2 already in `added`, the new one gets row 12.
        int& row = m_index[keyOf(server)];
        if (m_index.size() != known) {
            row = first + static_cast<int>(added.size());
            added.append({server, {}, AddressOrder(server.address), ++m_revision});
            continue;
        }
        // A repeated key may point into `added`, when the same server came twice in this batch;
        // only rows present before the batch widen the dataChanged range, since the insertion
        // announces the others.
        Row& old = row < first ? m_rows[row] : added[row - first];
        Tally(m_counts, old.info, -1);
        old.info = server;
        old.revision = ++m_revision;
        if (row < first) {
            firstChanged = std::min(firstChanged, row);
            lastChanged = std::max(lastChanged, row);
        }
    }
    // A route finds its row among those known and those just added; others are dropped.
    for (const ServerRoute& route : routes) {
        // Routes are matched by the address text; because new rows are indexed as they are added,
        // a route for a server added in this very batch finds it.
        const int row = rowOf(route.server.toString());
        if (row < 0)
            continue;
        Row& changed = row < first ? m_rows[row] : added[row - first];
        changed.route = route;
        changed.revision = ++m_revision;
        if (row < first) {
            firstChanged = std::min(firstChanged, row);
            lastChanged = std::max(lastChanged, row);
        }
    }
    // One change signal for the whole batch: a sorting view then reorders once.
    if (lastChanged >= 0)
        emit dataChanged(index(firstChanged, 0), index(lastChanged, ColumnCount - 1));
    if (added.isEmpty())
        return;
    // The new rows run from `first` to `first` plus their count minus one.
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    m_rows.append(std::move(added));
    endInsertRows();
}

int ServerTableModel::ping(int row) const
{
    const Row& r = m_rows[row];
    // The route's total ping counts only when the route goes through proxies; otherwise, or with
    // no route yet, the direct ping is used.
    return r.route && r.route->viaProxies ? r.route->best.totalPing : r.info.ping;
}

void ServerTableModel::remove(const QString& key)
{
    const int row = rowOf(key);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    // The removed record leaves the counts before the row goes.
    Tally(m_counts, m_rows[row].info, -1);
    m_rows.removeAt(row);
    m_index.remove(key);
    // Every row after the removed one moves up by one, so its index entry is lowered; this walks
    // the whole index on each removal.
    for (auto it = m_index.begin(); it != m_index.end(); ++it) {
        if (*it > row)
            --*it;
    }
    endRemoveRows();
}

} // namespace fenmarch
