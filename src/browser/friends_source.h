#pragma once

#include "browser/server_table_model.h"

#include <QHash>
#include <QObject>
#include <QTime>
#include <QTimer>

#include <optional>
#include <vector>

namespace fenmarch {

class FriendList;
class ServerSource;

// The "Friends" list: every server where a friend plays or watches, gathered from the last
// refresh of the other lists, never refreshed itself. A server in several lists shows once,
// as the latest news has it. While a list refreshes, its servers that newly answer with a
// friend join, and those that answer without one leave; when the refresh ends, its servers
// that are no longer in that list leave too.
class FriendsSource final : public QObject {
    Q_OBJECT
public:
    // `friends` is not copied: regather() after it changes.
    explicit FriendsSource(const FriendList& friends, QObject* parent = nullptr);

    // A list to gather from; `name` is how the status bar calls it.
    void addSource(const QString& name, ServerSource* source);
    ServerTableModel* model() { return &m_model; }
    // Looks at every server of every list again.
    void regather();
    // The list whose news the row of `key` shows, with the graph its route came from.
    const ServerSource* sourceOf(const QString& key) const;
    // When the lists were refreshed: "Servers at 14:02 and Favourites at 14:05"; empty
    // before any refresh.
    QString origin() const;

signals:
    // The table, or what origin() says, may have changed.
    void changed();

private:
    struct Found {
        ServerInfo server;
        std::optional<ServerRoute> route;
        quint64 news = 0; // newer news have larger numbers
    };
    struct Gathered {
        QString name;
        ServerSource* source = nullptr;
        QHash<QString, Found> found; // by address
        quint64 revisionSeen = 0;    // of the list's table
        bool wasRunning = false;
        QTime refreshedAt; // when its last refresh ended
    };
    void gatherFrom(Gathered& list);
    void publish();

    const FriendList& m_friends;
    ServerTableModel m_model;
    std::vector<Gathered> m_lists;
    QHash<QString, quint64> m_published; // the news each row of the table shows
    quint64 m_news = 0;
    QTimer m_gatherSoon; // one gathering for any number of changes in one turn
};

} // namespace fenmarch
