#pragma once

#include "servers/server_query.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace fenmarch {

class FriendList;
class FriendsSource;
class Notifier;
class ServerSource;

// Watches for friends who start playing while the window is open, minimised or not: asks
// the masters' servers in the background every few minutes, on a list of its own that the
// Friends list gathers from (source()) and that nothing else shows, so the Servers table and
// its selection are never touched. A friend on a server where they were not before (in what
// the Friends list showed when the run began, or, before any list was refreshed, at the first
// run) makes one notice for all such sightings of that run, which names each friend, server,
// mode, map and players; its tag is the first sighting's server's table key.
class FriendsWatch final : public QObject {
    Q_OBJECT
public:
    // `request` gives what a run asks (the masters, the timeout); `shown` is the Friends list.
    // Neither `friends` nor the others are copied.
    FriendsWatch(const FriendList& friends, FriendsSource& shown, Notifier& notifier,
                 std::function<ServerQuery::Request()> request, QObject* parent = nullptr);

    // The list the runs fill.
    ServerSource* source() const { return m_source; }
    // Runs every `every` from now on, the first after `every`; nullopt stops the watch.
    void setInterval(std::optional<std::chrono::milliseconds> every);

signals:
    // A run has ended and its news are out.
    void runFinished();

private:
    // A friend (case-folded) on a server (its address).
    using Sighting = std::pair<QString, QString>;

    void run();
    void finish();

    const FriendList& m_friends;
    FriendsSource& m_shown;
    Notifier& m_notifier;
    std::function<ServerQuery::Request()> m_request;
    ServerSource* m_source;
    QTimer m_timer;
    bool m_running = false;
    // At the last run, and when a run begins what the Friends list shows too; nullopt until
    // something has been seen.
    std::optional<QSet<Sighting>> m_seen;
};

} // namespace fenmarch
