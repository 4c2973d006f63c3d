/*
 * Gives the table's sort order a keyboard route: one checkable action per column in an exclusive
 * group, and a Descending toggle. Choosing a column keeps the current direction, and toggling
 * Descending keeps the current column; both go through QTableView::sortByColumn. The header's
 * sortIndicatorChanged feeds showOrder(), so the checks follow sorting done by header clicks as
 * well as by this menu.
 */
#include "browser/sort_menu.h"

#include "browser/server_table_model.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QTableView>

namespace fenmarch {

SortMenu::SortMenu(QTableView* table, QWidget* parent)
    : QMenu(QStringLiteral("S&ort"), parent), m_table(table), m_columns(new QActionGroup(this))
{
    const std::pair<ServerTableModel::Column, const char*> columns[] = {
        {ServerTableModel::Name, "by &Name"},       {ServerTableModel::Address, "by &Address"},
        {ServerTableModel::Country, "by &Country"}, {ServerTableModel::Mode, "by &Mode"},
        {ServerTableModel::Map, "by Ma&p"},         {ServerTableModel::Players, "by P&layers"},
        {ServerTableModel::Qtv, "by &QTV viewers"}, {ServerTableModel::Status, "by &Status"},
        {ServerTableModel::Ping, "by P&ing"},       {ServerTableModel::Route, "by &Route"},
        {ServerTableModel::GameDir, "by &Game"},
    };
    for (const auto& [column, text] : columns) {
        QAction* action = addAction(QString::fromLatin1(text));
        action->setCheckable(true);
        // The column number stored here is what showOrder() compares with the header's sort
        // section to check the right entry.
        action->setData(column);
        m_columns->addAction(action);
        connect(action, &QAction::triggered, this, [this, column = column] {
            m_table->sortByColumn(column, m_table->horizontalHeader()->sortIndicatorOrder());
        });
    }
    addSeparator();
    m_descending = addAction(QStringLiteral("&Descending"));
    m_descending->setCheckable(true);
    connect(m_descending, &QAction::triggered, this, [this](bool descending) {
        m_table->sortByColumn(m_table->horizontalHeader()->sortIndicatorSection(),
                              descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    QHeaderView* header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sortIndicatorChanged, this, &SortMenu::showOrder);
    // Checks the entries for the order the header already has, before any change is signalled.
    showOrder(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

void SortMenu::showOrder(int column, Qt::SortOrder order)
{
    for (QAction* action : m_columns->actions())
        action->setChecked(action->data().toInt() == column);
    m_descending->setChecked(order == Qt::DescendingOrder);
}

} // namespace fenmarch
