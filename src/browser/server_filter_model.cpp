/*
 * Keeps a filtered, sorted view of a server table as two maps that must stay inverse to each
 * other: m_shown takes a view row to a table row, and m_rowOf takes a table row to its view row or
 * -1. The table's signals drive it. A reset rebuilds both maps. Changed or appended rows go
 * through place(), which appends entrants, reorders everything with one merge-based relayout, then
 * trims leavers from the tail. m_seen keeps each table row's last revision, so dataChanged for a
 * record that has not changed is ignored.
 */
#include "browser/server_filter_model.h"

#include "browser/server_order.h"
#include "browser/server_table_model.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace fenmarch {
namespace {

int Size(const std::vector<int>& rows)
{
    return static_cast<int>(rows.size());
}

} // namespace

ServerFilterModel::ServerFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void ServerFilterModel::setServerModel(ServerTableModel* model)
{
    // The whole swap is one reset, so views never pair the old table's rows with the new table's
    // data.
    beginResetModel();
    // Signals from the previous table are cut first so they no longer reach this model.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_servers = model;
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        m_connections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                    &ServerFilterModel::beginResetModel),
            connect(model, &QAbstractItemModel::modelReset, this,
                    [this] {
                        rebuild();
                        endResetModel();
                    }),
            connect(model, &QAbstractItemModel::dataChanged, this,
                    &ServerFilterModel::onDataChanged),
            connect(
                model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); }),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex&, int first, int last) {
                        onRowsAboutToBeRemoved(first, last);
                    }),
            connect(
                model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { onRowsRemoved(first, last); }),
        };
    }
    rebuild();
    endResetModel();
}

void ServerFilterModel::rebuild()
{
    // A reset places every row by filter and order afresh, so any pin is dropped.
    m_pinned = -1;
    m_shown.clear();
    const int count = m_servers ? m_servers->rowCount() : 0;
    // Every table row starts hidden; only rows that pass get a view row below.
    m_rowOf.assign(static_cast<std::size_t>(count), -1);
    m_seen.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        // The current revision is recorded so a later dataChanged for an untouched record is
        // skipped.
        m_seen[row] = m_servers->revision(row);
        if (m_filter.accepts(m_servers->server(row), m_servers->ping(row)))
            m_shown.push_back(row);
    }
    // count is 0 whenever there is no table, so the comparator is only built over a real model.
    if (count > 0)
        std::sort(m_shown.begin(), m_shown.end(), ServerOrder(*m_servers, m_column, m_order));
    for (int row = 0; row < Size(m_shown); ++row)
        m_rowOf[m_shown[row]] = row;
}

void ServerFilterModel::setFilter(const ServerFilter& filter)
{
    // An equal filter would only recheck every row to no effect.
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (!m_servers)
        return;
    // The pinned row is released under the old filter first, so the new filter judges it like any
    // other row.
    unpin();
    // Every table row is rechecked; mayMove is false because no record changed, so rows that still
    // pass keep their relative place.
    std::vector<int> rows(m_rowOf.size());
    std::iota(rows.begin(), rows.end(), 0);
    place(rows, false);
}

void ServerFilterModel::sort(int column, Qt::SortOrder order)
{
    if (m_servers)
        unpin(); // placed by the old order first, so every row is in it
    m_column = column;
    m_order = order;
    if (!m_servers)
        return;
    // Only shown rows are re-sorted, since hidden rows have no view position.
    std::vector<int> sorted = m_shown;
    std::sort(sorted.begin(), sorted.end(), ServerOrder(*m_servers, m_column, m_order));
    relayout(std::move(sorted));
}

void ServerFilterModel::pin(const QModelIndex& index)
{
    // Turns the view row into a table row; an index from another model pins nothing (-1).
    const int row = index.isValid() && index.model() == this ? m_shown[index.row()] : -1;
    if (row == m_pinned)
        return;
    unpin();
    m_pinned = row;
}

void ServerFilterModel::unpin()
{
    if (m_pinned < 0)
        return;
    // m_pinned is cleared before placing, so place() treats this row like any other instead of
    // skipping it.
    const int row = std::exchange(m_pinned, -1);
    place({row}, true);
}

void ServerFilterModel::place(const std::vector<int>& rows, bool mayMove)
{
    std::vector<int> entering;
    std::vector<int> leaving;
    std::vector<int> moving;
    std::vector<int> changed; // rows whose cells change
    for (const int row : rows) {
        // The pinned row is never shown or hidden here; with mayMove its record changed, so it is
        // still repainted.
        if (row == m_pinned) {
            if (mayMove)
                changed.push_back(row);
            continue;
        }
        // Each row falls into one case: newly passing enters, newly failing leaves, still passing
        // with a changed record moves, anything else is left alone.
        const bool shown = m_filter.accepts(m_servers->server(row), m_servers->ping(row));
        const bool was = m_rowOf[row] >= 0;
        if (shown && !was)
            entering.push_back(row);
        else if (!shown && was)
            leaving.push_back(row);
        else if (shown && mayMove)
            moving.push_back(row);
    }
    // Moved rows had their records changed, so their cells are repainted too.
    changed.insert(changed.end(), moving.cbegin(), moving.cend());

    // Entrants go on at the tail first, so the layout change below only permutes rows that already
    // exist in the view.
    if (!entering.empty()) {
        const int first = Size(m_shown);
        beginInsertRows({}, first, first + Size(entering) - 1);
        for (const int row : entering) {
            m_rowOf[row] = Size(m_shown);
            m_shown.push_back(row);
        }
        endInsertRows();
    }

    if (!entering.empty() || !leaving.empty() || !moving.empty()) {
        // The rows that keep their place are still in order, the pinned one aside: the placed
        // ones are merged in, and the pinned one goes back to its row.
        const ServerOrder order(*m_servers, m_column, m_order);
        // Flags, indexed by table row, for every row whose place is being decided here, so the
        // rest can be taken as the staying rows.
        std::vector<char> placing(m_rowOf.size(), 0);
        for (const std::vector<int>* group : {&entering, &leaving, &moving})
            for (const int row : *group)
                placing[row] = 1;
        if (m_pinned >= 0)
            placing[m_pinned] = 1;
        // Rows not being placed keep their relative order, which is already sorted, so a single
        // merge with the sorted placed rows yields the full order without sorting the whole view.
        std::vector<int> staying;
        staying.reserve(m_shown.size());
        std::copy_if(m_shown.cbegin(), m_shown.cend(), std::back_inserter(staying),
                     [&placing](int row) { return !placing[row]; });
        std::vector<int> placed = std::move(entering);
        placed.insert(placed.end(), moving.cbegin(), moving.cend());
        std::sort(placed.begin(), placed.end(), order);
        std::vector<int> all;
        all.reserve(m_shown.size());
        std::merge(staying.cbegin(), staying.cend(), placed.cbegin(), placed.cend(),
                   std::back_inserter(all), order);
        // The pinned row returns to its old view row, clamped to the end: if it was at 7 and only
        // 5 rows precede it now, it goes in at 5.
        if (m_pinned >= 0)
            all.insert(all.begin() + std::min(m_rowOf[m_pinned], Size(all)), m_pinned);
        // Leavers go last so one contiguous removal from the tail drops them all.
        all.insert(all.end(), leaving.cbegin(), leaving.cend());
        // An unchanged order emits no layout signals.
        if (all != m_shown)
            relayout(std::move(all));
    }

    if (!leaving.empty()) {
        const int last = Size(m_shown) - 1;
        // The leavers are exactly the last Size(leaving) view rows after the relayout.
        beginRemoveRows({}, last - Size(leaving) + 1, last);
        for (std::size_t i = 0; i < leaving.size(); ++i) {
            m_rowOf[m_shown.back()] = -1;
            m_shown.pop_back();
        }
        endRemoveRows();
    }
    // One dataChanged spans from the lowest to the highest new view row of the changed rows; rows
    // in between are repainted as well. Every changed row is shown here, so m_rowOf never gives
    // -1.
    if (!changed.empty()) {
        const auto [low, high] =
            std::minmax_element(changed.cbegin(), changed.cend(),
                                [this](int a, int b) { return m_rowOf[a] < m_rowOf[b]; });
        emit dataChanged(index(m_rowOf[*low], 0), index(m_rowOf[*high], columnCount() - 1));
    }
}

void ServerFilterModel::relayout(std::vector<int> order)
{
    // VerticalSortHint tells views that rows were only reordered, not added or removed.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sources;
    sources.reserve(static_cast<std::size_t>(before.size()));
    // The table row behind each persistent index is taken before m_shown changes, so the index can
    // follow its server.
    for (const QModelIndex& index : before)
        sources.push_back(m_shown[index.row()]);
    m_shown = std::move(order);
    for (int row = 0; row < Size(m_shown); ++row)
        m_rowOf[m_shown[row]] = row;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(createIndex(m_rowOf[sources[i]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ServerFilterModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    std::vector<int> changed;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        // Only a new revision counts as a change; the rest of the signalled range is skipped.
        if (const quint64 revision = m_servers->revision(row); revision != m_seen[row]) {
            m_seen[row] = revision;
            changed.push_back(row);
        }
    }
    place(changed, true);
}

void ServerFilterModel::onRowsInserted(int first, int last)
{
    // The table only appends.
    std::vector<int> rows;
    // New slots are pushed onto m_rowOf and m_seen, keeping both indexed by table row.
    for (int row = first; row <= last; ++row) {
        m_rowOf.push_back(-1);
        m_seen.push_back(m_servers->revision(row));
        rows.push_back(row);
    }
    place(rows, true);
}

void ServerFilterModel::onRowsAboutToBeRemoved(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        // A pinned row that is being removed cannot be placed again, so the pin is dropped.
        if (row == m_pinned)
            m_pinned = -1;
        const int shown = m_rowOf[row];
        if (shown < 0)
            continue;
        // Each shown row is removed on its own, because the removed table rows need not be
        // adjacent in the view; view rows after it move up by one and are renumbered.
        beginRemoveRows({}, shown, shown);
        m_shown.erase(m_shown.begin() + shown);
        m_rowOf[row] = -1;
        for (int later = shown; later < Size(m_shown); ++later)
            m_rowOf[m_shown[later]] = later;
        endRemoveRows();
    }
}

void ServerFilterModel::onRowsRemoved(int first, int last)
{
    // With the table's rows gone, their slots are erased and later table rows shift down: removing
    // rows 2 to 4 turns table row 7 into 4, both in m_shown and in m_pinned.
    const int count = last - first + 1;
    m_rowOf.erase(m_rowOf.begin() + first, m_rowOf.begin() + last + 1);
    m_seen.erase(m_seen.begin() + first, m_seen.begin() + last + 1);
    for (int& row : m_shown) {
        if (row > last)
            row -= count;
    }
    if (m_pinned > last)
        m_pinned -= count;
}

const ServerInfo& ServerFilterModel::server(int row) const
{
    // row is a view row, translated to its table row.
    return m_servers->server(m_shown[row]);
}

QModelIndex ServerFilterModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, so anything out of range
    // gives an invalid index.
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex ServerFilterModel::parent(const QModelIndex&) const
{
    // The view is a flat list, so no index has a parent.
    return {};
}

int ServerFilterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Size(m_shown);
}

int ServerFilterModel::columnCount(const QModelIndex& parent) const
{
    // Without a table there are no columns, and rows never have children.
    return parent.isValid() || !m_servers ? 0 : m_servers->columnCount();
}

QModelIndex ServerFilterModel::mapToSource(const QModelIndex& proxyIndex) const
{
    // Indexes from another model or beyond the shown rows map to nothing.
    if (!proxyIndex.isValid() || proxyIndex.model() != this || proxyIndex.row() >= Size(m_shown))
        return {};
    return m_servers->index(m_shown[proxyIndex.row()], proxyIndex.column());
}

QModelIndex ServerFilterModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    // Table rows beyond m_rowOf map to nothing, and hidden ones (-1) give an invalid index.
    if (!sourceIndex.isValid() || sourceIndex.row() >= Size(m_rowOf))
        return {};
    const int row = m_rowOf[sourceIndex.row()];
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant ServerFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Straight from the table: the columns are the same, and there are titles with no rows.
    return m_servers ? m_servers->headerData(section, orientation, role) : QVariant();
}

} // namespace fenmarch
