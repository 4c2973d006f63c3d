/*
 * Polls one server on a timer until it has a free slot, as a player or as a spectator, or until it
 * stays silent too long, the overall deadline passes, or the wait is cancelled. start() arms the
 * silence and deadline timers and asks at once; each ask starts a fresh single-server query and
 * schedules the next one after askEvery. Replies arrive through the query's serversUpdated signal:
 * an Up reply restarts the silence timer and, with a free slot, stops everything and emits
 * slotFree, while end() stops everything and emits ended with the reason. m_waiting guards both
 * outcomes, so one start gives at most one of them.
 */
#include "browser/slot_wait.h"

#include "servers/endpoint.h"
#include "servers/server_slots.h"

#include <algorithm>

namespace fenmarch {

SlotWait::SlotWait(SlotWaitTimes times, QObject* parent) : QObject(parent), m_times(times)
{
    for (QTimer* timer : {&m_next, &m_silence, &m_deadline})
        timer->setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &SlotWait::ask);
    connect(&m_silence, &QTimer::timeout, this, [this] { end(End::Silent); });
    connect(&m_deadline, &QTimer::timeout, this, [this] { end(End::TooLong); });
    // One server is asked: whatever the current query delivers is its answer.
    connect(m_query.query(), &ServerQuery::serversUpdated, this,
            [this](const QList<ServerInfo>& servers) {
                for (const ServerInfo& server : servers) {
                    // A reply counts only while waiting and only when it belongs to the current
                    // query.
                    if (m_waiting && m_query.isCurrent())
                        answered(server);
                }
            });
}

void SlotWait::start(const JoinRequest& request, const ServerInfo& server)
{
    m_request = request;
    m_server = server;
    m_waiting = true;
    m_silence.start(m_times.silenceLimit);
    m_deadline.start(m_times.longest);
    ask();
}

void SlotWait::cancel()
{
    end(End::Cancelled);
}

void SlotWait::ask()
{
    // The address typed in the request wins; otherwise the server's address is asked.
    const QString address =
        m_request.address.isEmpty() ? m_request.server.toString() : m_request.address;
    const std::optional<Endpoint> endpoint = ParseEndpoint(address, kDefaultServerPort);
    // With an address that cannot be parsed nothing is asked and no next ask is scheduled, so only
    // the silence or deadline timer ends the wait.
    if (!m_waiting || !endpoint)
        return;
    ServerQuery::Request query;
    query.servers = {*endpoint};
    // Over before the next question, so that each question has its answer or its silence.
    query.timeoutMs = static_cast<int>(
        std::clamp<qint64>(m_times.askEvery.count() * 4 / 5, 1, kDefaultTimeoutMs));
    m_query.start(query);
    m_askedAt.start();
    m_next.start(m_times.askEvery);
    emit changed();
}

void SlotWait::answered(const ServerInfo& server)
{
    if (server.status != ServerStatus::Up)
        return; // the silence timer counts
    m_silence.start(m_times.silenceLimit);
    // The reply has no name asked, so the one the wait started with is kept for the row it
    // updates.
    const QString queriedAs = m_server.queriedAs;
    m_server = server;
    m_server.queriedAs = queriedAs;
    if (!HasFreeSlot(server, m_request.spectator)) {
        emit changed();
        return;
    }
    m_waiting = false;
    for (QTimer* timer : {&m_next, &m_silence, &m_deadline})
        timer->stop();
    m_query.stop();
    emit slotFree(m_request, m_server);
}

void SlotWait::end(End why)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    for (QTimer* timer : {&m_next, &m_silence, &m_deadline})
        timer->stop();
    m_query.stop();
    emit ended(why);
}

QString SlotWait::statusText() const
{
    const bool spectator = m_request.spectator;
    // For a spectator, bots count among the taken slots.
    const int taken = spectator ? m_server.spectators + m_server.bots : m_server.players;
    const int limit = spectator ? m_server.maxSpectators : m_server.maxPlayers;
    const QString name = m_server.name.isEmpty() ? m_request.server.toString() : m_server.name;
    const QString text = spectator
                             ? tr("Waiting for a spectator's slot on %1: %2/%3, asked %4 s ago")
                             : tr("Waiting for a slot on %1: %2/%3, asked %4 s ago");
    // Whole seconds since the last question, 0 before any.
    const qint64 seconds = m_askedAt.isValid() ? m_askedAt.elapsed() / 1000 : 0;
    // One arg() for all: a '%' in a server's name takes nothing from what follows.
    return text.arg(name, QString::number(taken), QString::number(limit), QString::number(seconds));
}

} // namespace fenmarch
