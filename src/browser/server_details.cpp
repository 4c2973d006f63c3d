#include "browser/server_details.h"

#include "servers/server_info.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace fenmarch {
namespace {

// A numeric column that sorts as numbers.
class PlayerItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column >= 1 && column <= 3)
            return text(column).toInt() < other.text(column).toInt();
        return QTreeWidgetItem::operator<(other);
    }
};

QTreeWidget* List(const QStringList& headers, const QString& name, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAccessibleName(name);
    list->header()->setStretchLastSection(true);
    return list;
}

} // namespace

ServerDetails::ServerDetails(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    m_players = List({QStringLiteral("Player"), QStringLiteral("Frags"), QStringLiteral("Time"),
                      QStringLiteral("Ping"), QStringLiteral("Team")},
                     QStringLiteral("Players of the selected server"), this);
    m_players->setSortingEnabled(true);
    m_players->sortByColumn(1, Qt::DescendingOrder);
    m_rules = List({QStringLiteral("Rule"), QStringLiteral("Value")},
                   QStringLiteral("Rules of the selected server"), this);
    setChildrenCollapsible(false);
    setStretchFactor(0, 3);
    setStretchFactor(1, 2);
}

void ServerDetails::showServer(const ServerInfo* server)
{
    m_players->clear();
    m_rules->clear();
    if (!server)
        return;
    QList<QTreeWidgetItem*> players;
    for (const PlayerInfo& p : server->playerList) {
        auto* item = new PlayerItem(QStringList{
            p.spectator ? QStringLiteral("%1 (spectator)").arg(p.name) : p.name,
            QString::number(p.frags), QString::number(p.time), QString::number(p.ping), p.team});
        for (int column = 1; column <= 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        players.append(item);
    }
    m_players->addTopLevelItems(players);
    QList<QTreeWidgetItem*> rules;
    for (const auto& [key, value] : server->info)
        rules.append(new QTreeWidgetItem(QStringList{key, value}));
    m_rules->addTopLevelItems(rules);
}

} // namespace fenmarch
