/*
 * Asks one watched server over and over on its own query thread. watch() sets the target and
 * starts a short settle delay. ask() starts a query and schedules the next one. Each result for
 * the current query and address goes to finish(), which emits answered() or silent(). m_key,
 * m_paused and the single-shot m_next decide whether anything is scheduled.
 */
#include "browser/live_scoreboard.h"

#include "browser/server_table_model.h"
#include "servers/endpoint.h"

#include <algorithm>

namespace fenmarch {
namespace {

// A query is over before the next one is due, so that a silent server is noticed.
constexpr int kLongestTimeoutMs = LiveScoreboard::kIntervalMs * 4 / 5;

} // namespace

LiveScoreboard::LiveScoreboard(QObject* parent) : QObject(parent)
{
    // Single-shot: each ask() starts it again, so only one chain of asks exists.
    m_next.setSingleShot(true);
    connect(&m_next, &QTimer::timeout, this, &LiveScoreboard::ask);
    // A server asked by address is never Unresolved: it is Up or timed out.
    connect(m_query.query(), &ServerQuery::serversUpdated, this,
            [this](const QList<ServerInfo>& servers) {
                for (const ServerInfo& server : servers) {
                    // A replaced query's late results, and servers other than the watched one, are
                    // ignored.
                    if (m_query.isCurrent() && server.address == m_address)
                        finish(server);
                }
            });
}

void LiveScoreboard::watch(const ServerInfo* server, int timeoutMs)
{
    // A timeout of 10000 becomes 4000, which is 5000 × 4/5; 0 becomes 1.
    m_timeoutMs = std::clamp(timeoutMs, 1, kLongestTimeoutMs);
    const bool askable = server && !server->address.isEmpty();
    const QString key = askable ? ServerTableModel::keyOf(*server) : QString();
    // The same server again, or nothing twice (both empty keys), keeps the running schedule.
    if (key == m_key)
        return;
    m_key = key;
    m_address = askable ? server->address : QString();
    m_queriedAs = askable ? server->queriedAs : QString();
    // A new server starts with no silence.
    m_silentSince = QTime();
    m_query.stop();
    m_next.stop();
    // While paused nothing is scheduled; setPaused(false) starts it.
    if (askable && !m_paused)
        m_next.start(kSettleMs);
}

void LiveScoreboard::askNow()
{
    // Skips the settle delay; ask() schedules the next ask as usual.
    ask();
}

void LiveScoreboard::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    m_next.stop();
    if (paused)
        m_query.stop();
    else if (!m_key.isEmpty())
        m_next.start(kSettleMs);
}

void LiveScoreboard::ask()
{
    if (m_key.isEmpty() || m_paused)
        return;
    const std::optional<Endpoint> endpoint = ParseEndpoint(m_address, kDefaultServerPort);
    // An address that does not parse stops the asking until another server is watched, since no
    // next ask is scheduled.
    if (!endpoint)
        return;
    ServerQuery::Request request;
    request.servers = {*endpoint};
    request.timeoutMs = m_timeoutMs;
    m_askedAt = QTime::currentTime();
    m_query.start(request); // one still running is replaced
    // The next ask is due 5 seconds after this one starts, answered or not.
    m_next.start(kIntervalMs);
}

void LiveScoreboard::finish(const ServerInfo& result)
{
    if (result.status != ServerStatus::Up) {
        // Keeps the first unanswered ask: silent at t and again at t+5s reports since t.
        if (!m_silentSince.isValid())
            m_silentSince = m_askedAt;
        emit silent(m_key, m_silentSince);
        return;
    }
    m_silentSince = QTime();
    ServerInfo fresh = result;
    // Asked by address, the answer lacks the name its list used, so that name is put back.
    fresh.queriedAs = m_queriedAs;
    emit answered(fresh);
}

} // namespace fenmarch
