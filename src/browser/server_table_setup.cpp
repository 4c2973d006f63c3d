/*
 * Configures a server table view: one whole row selected at a time, no editing or tab navigation,
 * no row header, a fixed row height, delegates for the Name and Ping columns that read the model's
 * raw-name and ping roles, fixed default widths for most columns, and a sort indicator on Ping,
 * ascending.
 */
#include "browser/server_table_setup.h"

#include "browser/cell_text_delegate.h"
#include "browser/ping_delegate.h"
#include "browser/quake_text_delegate.h"
#include "browser/server_table_model.h"

#include <QHeaderView>
#include <QTableView>

#include <utility>

namespace fenmarch {

void SetUpServerTable(QTableView* table)
{
    table->setAccessibleName(QStringLiteral("Servers"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // A fixed row height spares the view from measuring thousands of rows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row is the font's line height plus 6 pixels.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setItemDelegate(new CellTextDelegate(table));
    table->setItemDelegateForColumn(ServerTableModel::Name,
                                    new QuakeTextDelegate(ServerTableModel::RawTextRole, table));
    table->setItemDelegateForColumn(ServerTableModel::Ping,
                                    new PingDelegate(ServerTableModel::PingRole, table));
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setStretchLastSection(true);
    // Country keeps the header's default width, and GameDir, the last column and not movable,
    // stretches over what is left.
    const std::pair<ServerTableModel::Column, int> widths[] = {
        {ServerTableModel::Name, 240},   {ServerTableModel::Address, 140},
        {ServerTableModel::Mode, 55},    {ServerTableModel::Map, 75},
        {ServerTableModel::Players, 65}, {ServerTableModel::Qtv, 95},
        {ServerTableModel::Status, 90},  {ServerTableModel::Ping, 80},
        {ServerTableModel::Route, 70}};
    for (const auto& [column, width] : widths)
        header->resizeSection(column, width);
    // Sorted ascending, the lowest pings come first.
    header->setSortIndicator(ServerTableModel::Ping, Qt::AscendingOrder);
}

} // namespace fenmarch
