#include "browser/server_details.h"

#include "browser/ping_delegate.h"
#include "browser/quake_text_delegate.h"
#include "servers/server_info.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace fenmarch {
namespace {

enum PlayerColumn { NameColumn, FragsColumn, TimeColumn, PingColumn, TeamColumn };
constexpr int kRawNameRole = Qt::UserRole + 1;
constexpr int kPingRole = Qt::UserRole + 2;
constexpr int kSortRole = Qt::UserRole + 3; // the numbers of the numeric columns

// Numeric columns sort as numbers; spectators after every player by frags.
class PlayerItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : NameColumn;
        if (column >= FragsColumn && column <= PingColumn)
            return data(column, kSortRole).toInt() < other.data(column, kSortRole).toInt();
        return QTreeWidgetItem::operator<(other);
    }
};

// A list under a label with a mnemonic, named for screen readers.
QTreeWidget* List(const QString& label, const QStringList& headers, const QString& name,
                  QSplitter* splitter)
{
    auto* pane = new QWidget(splitter);
    auto* caption = new QLabel(label, pane);
    auto* list = new QTreeWidget(pane);
    caption->setBuddy(list);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAccessibleName(name);
    list->header()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(list, 1);
    splitter->addWidget(pane);
    return list;
}

} // namespace

ServerDetails::ServerDetails(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    m_players = List(QStringLiteral("Pla&yers"),
                     {QStringLiteral("Player"), QStringLiteral("Frags"), QStringLiteral("Time"),
                      QStringLiteral("Ping"), QStringLiteral("Team")},
                     QStringLiteral("Players of the selected server"), this);
    m_players->setItemDelegateForColumn(NameColumn, new QuakeTextDelegate(kRawNameRole, m_players));
    m_players->setItemDelegateForColumn(PingColumn, new PingDelegate(kPingRole, m_players));
    m_players->setSortingEnabled(true);
    m_players->sortByColumn(FragsColumn, Qt::DescendingOrder);
    m_rules =
        List(QStringLiteral("Server &info"), {QStringLiteral("Rule"), QStringLiteral("Value")},
             QStringLiteral("Rules of the selected server"), this);
    setChildrenCollapsible(false);
    setStretchFactor(0, 3);
    setStretchFactor(1, 2);
}

QList<QWidget*> ServerDetails::controls() const
{
    return {m_players, m_rules};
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
            p.name, p.spectator ? QStringLiteral("spectator") : QString::number(p.frags),
            QString::number(p.time), QString::number(p.ping), p.team});
        item->setData(NameColumn, kRawNameRole, p.rawName);
        item->setData(PingColumn, kPingRole, p.ping);
        item->setData(FragsColumn, kSortRole,
                      p.spectator ? std::numeric_limits<int>::min() : p.frags);
        item->setData(TimeColumn, kSortRole, p.time);
        item->setData(PingColumn, kSortRole, p.ping);
        for (const int column : {FragsColumn, TimeColumn, PingColumn})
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
