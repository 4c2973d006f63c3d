#include "browser/header_state.h"

#include <QHeaderView>
#include <QStandardItemModel>

namespace fenmarch {

bool RestoreHeaderState(QHeaderView* header, const QStringList& columns,
                        const QStringList& savedColumns, const QByteArray& state)
{
    if (savedColumns == columns)
        return header->restoreState(state);
    // The state read back onto a header with the columns it was saved for.
    QStandardItemModel oldColumns(0, static_cast<int>(savedColumns.size()));
    QHeaderView saved(header->orientation());
    saved.setModel(&oldColumns);
    if (!saved.restoreState(state) || saved.count() != savedColumns.size())
        return false;

    QList<int> order; // the columns of `header` in the order they are to be shown
    for (int visual = 0; visual < saved.count(); ++visual) {
        const int old = saved.logicalIndex(visual);
        const int column = static_cast<int>(columns.indexOf(savedColumns[old]));
        if (column < 0)
            continue;
        order.append(column);
        const bool hidden = saved.isSectionHidden(old);
        saved.showSection(old); // a hidden column keeps its width for when it is shown
        header->resizeSection(column, saved.sectionSize(old));
        header->setSectionHidden(column, hidden);
    }
    for (int column = 0; column < columns.size(); ++column) {
        if (!order.contains(column))
            order.insert(column == 0 ? 0 : order.indexOf(column - 1) + 1, column);
    }
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order[visual]), visual);

    const int sorted =
        static_cast<int>(columns.indexOf(savedColumns.value(saved.sortIndicatorSection())));
    if (sorted >= 0)
        header->setSortIndicator(sorted, saved.sortIndicatorOrder());
    return true;
}

} // namespace fenmarch
