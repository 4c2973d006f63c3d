#pragma once

#include <Qt>

namespace fenmarch {

class ServerTableModel;

// The order of the table's rows: by `column` in `order` among servers that answered (Ping by
// the effective ping, Route by the number of proxies and then the effective ping), ties
// broken by numeric address and then port (ascending in both directions), so that a refresh
// keeps the order of equals. Servers that have not answered come last in both directions:
// those still waiting, then those that timed out or could not be resolved, by address.
class ServerOrder {
public:
    ServerOrder(const ServerTableModel& model, int column, Qt::SortOrder order)
        : m_model(model), m_column(column), m_order(order)
    {
    }

    // Whether source row `a` comes before source row `b`.
    bool operator()(int a, int b) const;

private:
    const ServerTableModel& m_model;
    int m_column;
    Qt::SortOrder m_order;
};

} // namespace fenmarch
