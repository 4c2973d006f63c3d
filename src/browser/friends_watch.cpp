/*
 * Watches for friends in the background and posts one notice per run for sightings that are new.
 * The timer calls run(), which records what the player has already seen and starts a refresh of
 * the watch's own ServerSource. When that source stops running, finish() reads its table, compares
 * each sighting with the seen set, replaces that set and notifies. m_running links the two halves,
 * so a run only ends through the source's changed signal.
 */
#include "browser/friends_watch.h"

#include "browser/friends.h"
#include "browser/friends_source.h"
#include "browser/notifier.h"
#include "browser/server_source.h"

namespace fenmarch {
namespace {

// "reed is playing on Heronry Open: duel dm6 1/2".
QString SightingText(const FriendSighting& sighting, const ServerInfo& server)
{
    // Empty mode or map parts are dropped; mode "duel", map "dm6" and 1 of 2 players give "duel
    // dm6 1/2".
    QStringList about;
    for (const QString& part : {server.mode, server.map})
        if (!part.isEmpty())
            about.append(part);
    about.append(QStringLiteral("%1/%2").arg(server.players).arg(server.maxPlayers));
    const QString text = sighting.watching ? FriendsWatch::tr("%1 is spectating on %2: %3")
                                           : FriendsWatch::tr("%1 is playing on %2: %3");
    // A server with no name is named by its address.
    return text.arg(sighting.name, server.name.isEmpty() ? server.address : server.name,
                    about.join(u' '));
}

} // namespace

FriendsWatch::FriendsWatch(const FriendList& friends, FriendsSource& shown, Notifier& notifier,
                           std::function<ServerQuery::Request()> request, QObject* parent)
    : QObject(parent), m_friends(friends), m_shown(shown), m_notifier(notifier),
      m_request(std::move(request)), m_source(new ServerSource(this))
{
    connect(&m_timer, &QTimer::timeout, this, &FriendsWatch::run);
    connect(m_source, &ServerSource::changed, this, [this] {
        // changed fires on every table change during a refresh; only a stop seen while this run is
        // marked running ends it.
        if (m_running && !m_source->isRunning())
            finish();
    });
}

void FriendsWatch::setInterval(std::optional<std::chrono::milliseconds> every)
{
    if (!every) {
        m_timer.stop();
        m_source->stop();
        return;
    }
    // An unchanged interval leaves the timer alone, so its countdown does not start over.
    if (!m_timer.isActive() || m_timer.intervalAsDuration() != *every)
        m_timer.start(*every);
}

void FriendsWatch::run()
{
    // This tick is skipped, and the next one tries again.
    if (m_running || m_friends.isEmpty())
        return;
    // What the player has seen: the last run's, and the Friends list once any list has
    // been refreshed.
    if (!m_shown.origin().isEmpty()) {
        // Starts from the last run's sightings and adds every friend the Friends list shows now.
        QSet<Sighting> seen = m_seen.value_or(QSet<Sighting>());
        ServerTableModel* shown = m_shown.model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            const ServerInfo& server = shown->server(row);
            for (const FriendSighting& sighting : m_friends.on(server))
                seen.insert({sighting.name.toCaseFolded(), server.address});
        }
        // Once assigned, even an empty set counts: finish() then notifies every friend it finds
        // instead of only recording them.
        m_seen = seen;
    }
    // Set before the refresh so the changed handler can tell this run's end.
    m_running = true;
    m_source->refresh(m_request());
}

void FriendsWatch::finish()
{
    m_running = false;
    QStringList lines;
    QString firstKey;
    QSet<Sighting> now;
    const ServerTableModel* found = m_source->model();
    for (int row = 0; row < found->rowCount(); ++row) {
        const ServerInfo& server = found->server(row);
        for (const FriendSighting& sighting : m_friends.on(server)) {
            // The case-folded name makes "Reed" and "reed" the same sighting.
            const Sighting seen{sighting.name.toCaseFolded(), server.address};
            now.insert(seen);
            // With nothing seen yet, the run only records.
            if (!m_seen || m_seen->contains(seen))
                continue;
            lines.append(SightingText(sighting, server));
            if (firstKey.isEmpty())
                firstKey = ServerTableModel::keyOf(server);
        }
    }
    // Before any list was refreshed, the first run is what has been seen.
    m_seen = now;
    // One sighting gives its line as the notice with no body; three give "3 friends are on
    // servers" with the lines, one per row, as the body.
    if (lines.size() == 1)
        m_notifier.notify({firstKey, lines[0], {}});
    else if (!lines.isEmpty())
        m_notifier.notify(
            {firstKey, tr("%1 friends are on servers").arg(lines.size()), lines.join(u'\n')});
    // Emitted even when nothing new was found.
    emit runFinished();
}

} // namespace fenmarch
