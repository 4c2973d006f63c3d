#pragma once

#include "servers/route_finder.h"
#include "servers/server_info.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

namespace fenmarch {

class FriendList;

// The servers of one source, one row each, keyed by address, or for a name that could not
// be resolved by the endpoint asked. Rows are only appended and updated in batches, so a
// view over thousands of servers changes a few times a second rather than once per reply.
// The model keeps what the engine parsed (at most 64 clients and 128 rules a server, with
// exact counts), never a raw reply, and each server's route as the engine last gave it.
//
// The Ping column shows the effective ping: through the route's proxies when the route is
// taken, with the direct ping in its tooltip; the Route column says which way that is.
class ServerTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Name,
        Address,
        Country,
        Mode,
        Map,
        Players,
        Qtv, // the QTV streams' viewers
        Status,
        Ping,
        Route,
        GameDir,
        ColumnCount
    };
    enum Role {
        // The Name column's bytes as the server sent them (QByteArray), for drawing the game's
        // colours; none for a server that has not answered.
        RawTextRole = Qt::UserRole + 1,
        // The Ping column's effective round trip in ms (int); none for a server that has not
        // answered.
        PingRole,
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The columns' names in their order, kept from version to version: a saved header state
    // names the columns it was saved for with them.
    static QStringList columnNames();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows where one of `friends` plays or watches carry a mark in the Name column, and say
    // who in its tooltip and accessible description. The list is not copied.
    void setFriends(const FriendList* friends) { m_friends = friends; }

    void clear();
    // Adds servers not yet listed and replaces the records of listed ones, then sets the
    // routes (ServerQuery::routesChanged()) of listed servers, those added here included, and
    // drops the others: one dataChanged over the rows changed, then one insertion at the end.
    void apply(const QList<ServerInfo>& servers, const QList<ServerRoute>& routes = {});
    void remove(const QString& key);

    // What identifies a server's row: its address, or the endpoint asked when it has none.
    static QString keyOf(const ServerInfo& server);
    const ServerInfo& server(int row) const { return m_rows[row].info; }
    // The server's route, or nullptr while the engine has given none.
    const ServerRoute* route(int row) const
    {
        return m_rows[row].route ? &*m_rows[row].route : nullptr;
    }
    // The ping a Join gets: through the route's proxies when it is taken, else direct.
    int ping(int row) const;
    int rowOf(const QString& key) const { return m_index.value(key, -1); }
    // The address as one number, (ip << 16) | port, for sorting; after every address for a
    // server that has none.
    quint64 addressOrder(int row) const { return m_rows[row].addressOrder; }
    // A number no other record of this model had: a view tells by it which rows of a
    // dataChanged range really changed.
    quint64 revision(int row) const { return m_rows[row].revision; }
    // How many rows are in each state; every row counts once, as answered,
    // a proxy, silent, waiting or a relay.
    struct Counts {
        int answered = 0; // game servers that are Up
        int proxies = 0;  // proxies that are Up
        int silent = 0;   // servers that timed out or whose name could not be resolved
        int waiting = 0;  // servers not answered yet
        int players = 0;  // players on answered servers
        int relays = 0;   // QTV relays that are Up
    };
    const Counts& counts() const { return m_counts; }
    int answered() const { return m_counts.answered; }
    int players() const { return m_counts.players; }

private:
    struct Row {
        ServerInfo info;
        std::optional<ServerRoute> route;
        quint64 addressOrder = 0;
        quint64 revision = 0;
    };
    const FriendList* m_friends = nullptr;
    QList<Row> m_rows;
    QHash<QString, int> m_index;
    quint64 m_revision = 0;
    Counts m_counts;
};

} // namespace fenmarch
