#pragma once

#include <QSortFilterProxyModel>

namespace fenmarch {

class ServerTableModel;

// What the filter bar asks for.
struct ServerFilter {
    QString text; // matches name, map, address or a player's name, ignoring case
    bool hideEmpty = false;
    bool hideFull = false;
    int maxPing = 0; // 0: any ping; otherwise only servers that answered within it

    friend bool operator==(const ServerFilter&, const ServerFilter&) = default;
};

// Sorts a ServerTableModel by its sort values and hides what the filter excludes.
class ServerFilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ServerFilterModel(QObject* parent = nullptr);

    void setServerModel(ServerTableModel* model);
    ServerTableModel* serverModel() const { return m_servers; }
    void setFilter(const ServerFilter& filter);
    const ServerFilter& filter() const { return m_filter; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ServerTableModel* m_servers = nullptr;
    ServerFilter m_filter;
};

} // namespace fenmarch
