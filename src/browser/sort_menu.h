#pragma once

#include <QMenu>

class QActionGroup;
class QTableView;

namespace fenmarch {

// "Sort": the table's columns and "Descending", so the order can be chosen by keyboard as by
// a click on a column's header; kept in step with the header's sort indicator.
class SortMenu final : public QMenu {
    Q_OBJECT
public:
    SortMenu(QTableView* table, QWidget* parent);

private:
    void showOrder(int column, Qt::SortOrder order);

    QTableView* m_table;
    QActionGroup* m_columns;
    QAction* m_descending;
};

} // namespace fenmarch
