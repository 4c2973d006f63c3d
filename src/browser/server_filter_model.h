#pragma once

#include "browser/server_filter.h"

#include <QAbstractProxyModel>

#include <vector>

namespace fenmarch {

class ServerTableModel;
struct ServerInfo;

// The rows of a ServerTableModel that the filter lets through, in ServerOrder. A batch from
// the table costs one pass over the shown rows and a sort of the changed rows alone, never a
// sort of the whole table: rows that newly pass are appended, one layout change then puts
// every row in its place with the rows that no longer pass at the end, and those are removed.
// The selection and the current row follow their servers.
//
// One row may be pinned (the selected one, freshly asked again): changes to it leave it at its
// row and shown, whatever the order and the filter say, while other rows are placed around
// it; unpinning it, a new filter or order, and a reset place it again.
class ServerFilterModel final : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit ServerFilterModel(QObject* parent = nullptr);

    void setServerModel(ServerTableModel* model);
    ServerTableModel* serverModel() const { return m_servers; }
    void setFilter(const ServerFilter& filter);
    const ServerFilter& filter() const { return m_filter; }
    // Until sort() is called the rows are in address order, unanswered ones last.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_column; }
    Qt::SortOrder sortOrder() const { return m_order; }
    const ServerInfo& server(int row) const;
    // Pins shown row `index` (of this model); an invalid index pins none. Another row pinned
    // before is placed first.
    void pin(const QModelIndex& index);
    // Places the pinned row, if any, where the order and the filter put it.
    void unpin();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Shows every row of the table that passes, in order.
    void rebuild();
    // Checks source rows `rows` against the filter; when `mayMove`, their records changed and
    // they are placed anew.
    void place(const std::vector<int>& rows, bool mayMove);
    // Puts the shown rows in `order` (the same rows), moving the persistent indexes along.
    void relayout(std::vector<int> order);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void onRowsInserted(int first, int last);
    void onRowsAboutToBeRemoved(int first, int last);
    void onRowsRemoved(int first, int last);

    ServerTableModel* m_servers = nullptr;
    ServerFilter m_filter;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    std::vector<int> m_shown;    // row here -> row in the table
    std::vector<int> m_rowOf;    // row in the table -> row here, -1 when hidden
    std::vector<quint64> m_seen; // row in the table -> the revision last placed
    int m_pinned = -1;           // row in the table; -1 when none
    QList<QMetaObject::Connection> m_connections;
};

} // namespace fenmarch
