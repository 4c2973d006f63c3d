#include "browser/server_details.h"

#include "browser/country_cell.h"
#include "browser/friends.h"
#include "browser/ping_delegate.h"
#include "browser/quake_text_delegate.h"
#include "browser/server_table_model.h"
#include "servers/server_info.h"

#include <QHash>
#include <QHeaderView>
#include <QIcon>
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
constexpr int kKeyRole = Qt::UserRole + 4;  // what finds the item again in a fresh reply
constexpr int kBotRole = Qt::UserRole + 5;  // true for a bot, in the name column

// Numeric columns sort as numbers; spectators after every player by frags; bots after
// everyone else by any column in either direction.
class PlayerItem final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const bool bot = data(NameColumn, kBotRole).toBool();
        if (bot != other.data(NameColumn, kBotRole).toBool()) {
            // A descending sort asks whether the other item is less than this one.
            const bool descending =
                treeWidget() && treeWidget()->header()->sortIndicatorOrder() == Qt::DescendingOrder;
            return bot == descending;
        }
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

// Brings `list` to `keys` without starting it afresh: an item whose key is still there is
// kept and handed to `fill` with the entry's index, new entries get a new item (appended, or
// placed by the list's sorting), and items whose key is gone are deleted.
template <typename Fill> void Update(QTreeWidget* list, const QStringList& keys, const Fill& fill)
{
    QHash<QString, QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        items.insert(list->topLevelItem(i)->data(0, kKeyRole).toString(), list->topLevelItem(i));
    QList<QTreeWidgetItem*> added;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QTreeWidgetItem* item = items.take(keys[i]);
        if (!item) {
            item = new PlayerItem;
            item->setData(0, kKeyRole, keys[i]);
            added.append(item);
        }
        fill(item, i);
    }
    qDeleteAll(items);
    list->addTopLevelItems(added);
}

// Keys for entries named `name`: the name, and its count when it repeats.
QString KeyOf(const QString& name, QHash<QString, int>& seen)
{
    const int count = seen[name]++;
    return count == 0 ? name : QStringLiteral("%1\n%2").arg(name, QString::number(count));
}

void SetText(QTreeWidgetItem* item, int column, const QString& text)
{
    if (item->text(column) != text)
        item->setText(column, text);
}

} // namespace

ServerDetails::ServerDetails(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    m_players = List(QStringLiteral("Pla&yers"),
                     {QStringLiteral("Player"), QStringLiteral("Frags"), QStringLiteral("Time"),
                      QStringLiteral("Ping"), QStringLiteral("Team")},
                     QStringLiteral("Players of the selected server"), this);
    m_players->setObjectName(QStringLiteral("players"));
    m_players->setItemDelegateForColumn(NameColumn, new QuakeTextDelegate(kRawNameRole, m_players));
    m_players->setItemDelegateForColumn(PingColumn, new PingDelegate(kPingRole, m_players));
    m_players->setSortingEnabled(true);
    m_players->sortByColumn(FragsColumn, Qt::DescendingOrder);
    m_note = new QLabel(m_players->parentWidget());
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_players->parentWidget()->layout()->addWidget(m_note);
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
    const QString key = server ? ServerTableModel::keyOf(*server) : QString();
    if (!server || key != m_shownKey) {
        m_players->clear();
        m_rules->clear();
    }
    m_shownKey = key;
    if (!server)
        return;
    showPlayers(*server);
    showRules(*server);
}

void ServerDetails::setNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    m_players->setAccessibleDescription(note);
}

void ServerDetails::showPlayers(const ServerInfo& server)
{
    QStringList keys;
    QHash<QString, int> seen;
    for (const PlayerInfo& p : server.playerList)
        keys.append(KeyOf(QString::fromLatin1(p.rawName) + (p.spectator ? "\ns" : ""), seen));
    // The list sorts itself once, after every item is filled.
    m_players->setSortingEnabled(false);
    Update(m_players, keys, [&](QTreeWidgetItem* item, qsizetype i) {
        const PlayerInfo& p = server.playerList[i];
        const QStringList texts{
            p.name, p.spectator ? QStringLiteral("spectator") : QString::number(p.frags),
            QString::number(p.time), QString::number(p.ping), p.bot ? tr("bot") : p.team};
        for (int column = 0; column < texts.size(); ++column)
            SetText(item, column, texts[column]);
        item->setData(NameColumn, kRawNameRole, p.rawName);
        item->setData(PingColumn, kPingRole, p.ping);
        item->setData(FragsColumn, kSortRole,
                      p.spectator ? std::numeric_limits<int>::min() : p.frags);
        item->setData(TimeColumn, kSortRole, p.time);
        item->setData(PingColumn, kSortRole, p.ping);
        for (const int column : {FragsColumn, TimeColumn, PingColumn})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(NameColumn, kBotRole, p.bot);
        item->setData(TeamColumn, Qt::AccessibleTextRole,
                      p.bot ? tr("Bot: neither a player nor a spectator") : QVariant());
        const bool isFriend = !server.proxy && m_friends && m_friends->isFriend(p);
        const QString mark = p.bot         ? tr("Bot")
                             : !isFriend   ? QString()
                             : p.spectator ? QStringLiteral("Friend, watching")
                                           : QStringLiteral("Friend, playing");
        item->setIcon(NameColumn, isFriend ? FriendIcon() : QIcon());
        item->setToolTip(NameColumn, mark);
        item->setData(NameColumn, Qt::AccessibleDescriptionRole, mark);
    });
    m_players->setSortingEnabled(true);
}

void ServerDetails::showRules(const ServerInfo& server)
{
    // Where the server is comes first, under names no rule has.
    QList<std::pair<QString, QString>> rows;
    if (!server.country.code.isEmpty())
        rows.append({tr("Country:"), CountryDescription(server.country)});
    if (!server.country.region.isEmpty())
        rows.append({tr("Region:"), RegionName(server.country.region)});
    rows += server.info;
    QStringList keys;
    QHash<QString, int> seen;
    for (const auto& [key, value] : rows)
        keys.append(KeyOf(key, seen));
    Update(m_rules, keys, [&](QTreeWidgetItem* item, qsizetype i) {
        SetText(item, 0, rows[i].first);
        SetText(item, 1, rows[i].second);
    });
}

} // namespace fenmarch
