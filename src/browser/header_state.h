#pragma once

#include <QByteArray>
#include <QStringList>

class QHeaderView;

namespace fenmarch {

// Lays `state`, saved by QHeaderView::saveState() while the header had the columns named
// `savedColumns` (in their logical order), over `header`, whose columns are now named
// `columns`. For the same columns the state is restored as it is. Otherwise each column is
// found by its name: it takes its saved width, hidden state and place among the others, and
// the sort follows its column; a column added since keeps its default width after the
// column before it, and a column gone is ignored. False when `state` cannot be read.
bool RestoreHeaderState(QHeaderView* header, const QStringList& columns,
                        const QStringList& savedColumns, const QByteArray& state);

} // namespace fenmarch
