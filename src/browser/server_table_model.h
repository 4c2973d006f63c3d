#pragma once

#include "servers/server_info.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace fenmarch {

// The servers of one source, one row each, keyed by address. Rows are only appended and
// updated in batches, so a view over thousands of servers changes a few times a second
// rather than once per reply.
class ServerTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Address, Map, Players, Ping, GameDir, ColumnCount };
    // Values to sort by: numbers for the players and ping columns; for ping, servers that
    // have not answered come after every answered one.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void clear();
    // Adds servers not yet listed and replaces the records of listed ones.
    void apply(const QList<ServerInfo>& servers);
    void remove(const QString& address);

    const ServerInfo& server(int row) const { return m_servers[row]; }
    int rowOf(const QString& address) const { return m_rows.value(address, -1); }
    int answered() const; // servers that are Up
    int players() const;  // players on answered servers

private:
    QList<ServerInfo> m_servers;
    QHash<QString, int> m_rows;
};

} // namespace fenmarch
