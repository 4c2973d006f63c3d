/*
 * Merges the servers where friends are, taken from several ServerSources, into one model of its
 * own. Each change signal from a source or its table starts a zero-delay single-shot timer, so a
 * burst of changes leads to one gather of every list and one publish(). gatherFrom() keeps, per
 * list, the servers where friends are, each stamped with a rising news number. publish() picks,
 * for each address, the entry with the highest number across the lists and applies only what
 * changed to m_model. sourceOf() and origin() read the same per-list state.
 */
#include "browser/friends_source.h"

#include "browser/friends.h"
#include "browser/server_source.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace fenmarch {

FriendsSource::FriendsSource(const FriendList& friends, QObject* parent)
    : QObject(parent), m_friends(friends)
{
    // The model keeps a pointer to friends, so the FriendList must outlive this object.
    m_model.setFriends(&friends);
    m_gatherSoon.setSingleShot(true);
    // With interval 0 the timeout runs once control returns to the event loop; restarting it while
    // it is pending still gives one run.
    m_gatherSoon.setInterval(0);
    connect(&m_gatherSoon, &QTimer::timeout, this, [this] {
        for (Gathered& list : m_lists)
            gatherFrom(list);
        publish();
    });
}

void FriendsSource::addSource(const QString& name, ServerSource* source)
{
    m_lists.push_back({name, source, {}, 0, false, {}});
    const auto soon = [this] { m_gatherSoon.start(); };
    const ServerTableModel* table = source->model();
    connect(source, &ServerSource::changed, this, soon);
    connect(table, &QAbstractItemModel::dataChanged, this, soon);
    connect(table, &QAbstractItemModel::rowsInserted, this, soon);
    connect(table, &QAbstractItemModel::rowsRemoved, this, soon);
}

void FriendsSource::regather()
{
    for (Gathered& list : m_lists) {
        // Emptying found and resetting revisionSeen to 0 makes the next gather look at every row
        // again.
        list.found.clear();
        list.revisionSeen = 0;
    }
    m_gatherSoon.start();
}

void FriendsSource::gatherFrom(Gathered& list)
{
    // Only the rows changed since the last look: a table's revisions only grow.
    const ServerTableModel* table = list.source->model();
    quint64 latest = list.revisionSeen;
    for (int row = 0; row < table->rowCount(); ++row) {
        const quint64 revision = table->revision(row);
        if (revision <= list.revisionSeen)
            continue;
        // latest keeps the highest revision met: rows at 3, 7 and 5, after 4 was seen, leave
        // latest at 7.
        latest = std::max(latest, revision);
        const ServerInfo& server = table->server(row);
        if (server.status == ServerStatus::Waiting)
            continue; // what the last refresh said still holds
        const ServerRoute* route = table->route(row);
        // ++m_news numbers entries across all lists, so a higher number means a more recent
        // sighting.
        if (m_friends.on(server).isEmpty())
            list.found.remove(server.address);
        else
            list.found.insert(server.address,
                              {server, route ? std::optional(*route) : std::nullopt, ++m_news});
    }
    list.revisionSeen = latest;

    const bool running = list.source->isRunning();
    if (!running) { // the refresh has ended, or a server was taken out of the list
        // Only while the source is idle are entries whose address no longer has a row in the table
        // dropped.
        for (auto it = list.found.begin(); it != list.found.end();)
            it = table->rowOf(it.key()) < 0 ? list.found.erase(it) : std::next(it);
    }
    // refreshedAt takes the time at which the source turned from running to idle, for origin() to
    // show.
    if (list.wasRunning && !running)
        list.refreshedAt = QTime::currentTime();
    list.wasRunning = running;
}

void FriendsSource::publish()
{
    QHash<QString, const Found*> latest;
    for (const Gathered& list : m_lists) {
        for (auto it = list.found.cbegin(); it != list.found.cend(); ++it) {
            // The reference inserts a null entry for an address met for the first time, which the
            // test below then fills.
            const Found*& shown = latest[it.key()];
            // The highest news number wins: 12 from one list beats 9 from another.
            if (!shown || it->news > shown->news)
                shown = &*it;
        }
    }
    // Addresses no longer found in any list leave both the model and m_published.
    for (auto it = m_published.begin(); it != m_published.end();) {
        if (latest.contains(it.key())) {
            ++it;
            continue;
        }
        m_model.remove(it.key());
        it = m_published.erase(it);
    }
    QList<ServerInfo> news;
    QList<ServerRoute> routes;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        quint64& published = m_published[it.key()];
        // Only entries whose news number differs from the one last published are applied again.
        if (published != (*it)->news) {
            published = (*it)->news;
            news.append((*it)->server);
            // Routes are collected only for servers that have one, so routes can be shorter than
            // news.
            if ((*it)->route)
                routes.append(*(*it)->route);
        }
    }
    if (!news.isEmpty())
        m_model.apply(news, routes);
    // changed() is emitted after every publish, even when nothing was applied.
    emit changed();
}

const ServerSource* FriendsSource::sourceOf(const QString& key) const
{
    // The list whose entry carries the published news number is the one returned; null when no
    // list has it.
    const quint64 published = m_published.value(key);
    for (const Gathered& list : m_lists) {
        const auto found = list.found.constFind(key);
        if (found != list.found.cend() && found->news == published)
            return list.source;
    }
    return nullptr;
}

QString FriendsSource::origin() const
{
    QStringList parts;
    for (const Gathered& list : m_lists) {
        if (list.source->isRunning())
            parts.append(list.name + QStringLiteral(" (refreshing)"));
        else if (list.refreshedAt.isValid())
            parts.append(
                QStringLiteral("%1 at %2").arg(list.name, list.refreshedAt.toString(u"HH:mm")));
    }
    // With no parts or one, the join gives "" or that part; three parts give "A, B and C".
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace fenmarch
