#include "browser/server_source.h"

namespace fenmarch {
namespace {

// Each hand-over repaints the table; five a second keep it current and leave the processor
// to the query's thread, whose pings suffer when it has to wait for one.
constexpr int kFlushIntervalMs = 200;
// A master's list of thousands arrives at once: it reaches the table in parts of at most
// this many records, one part per turn of the event loop, so the window keeps answering.
constexpr qsizetype kRecordsPerTurn = 500;

} // namespace

ServerSource::ServerSource(QObject* parent) : QObject(parent)
{
    m_flushTimer.setInterval(kFlushIntervalMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &ServerSource::flush);
    m_nextPart.setSingleShot(true);
    m_nextPart.setInterval(0);
    connect(&m_nextPart, &QTimer::timeout, this, &ServerSource::flush);
    // Names that cannot be resolved come as rows too, keyed by the name asked, so they can
    // be seen and deleted.
    const auto gather = [this](const QList<ServerInfo>& servers) {
        if (!m_query.isCurrent())
            return;
        if (m_pending.isEmpty())
            m_pending = servers;
        else
            m_pending += servers;
    };
    const ServerQuery* query = m_query.query();
    connect(query, &ServerQuery::serversListed, this, gather);
    connect(query, &ServerQuery::serversUpdated, this, gather);
    connect(query, &ServerQuery::progress, this, [this](int done, int total) {
        if (!m_query.isCurrent())
            return;
        m_done = done;
        m_total = total;
    });
    connect(query, &ServerQuery::locationUnavailable, this, &ServerSource::locationUnavailable);
    connect(query, &ServerQuery::sourceFailed, this,
            [this](const QString& endpoint, const QString& reason) {
                if (m_query.isCurrent())
                    m_failures.append(QStringLiteral("%1 (%2)").arg(endpoint, reason));
            });
    connect(query, &ServerQuery::routesChanged, this, [this](const QList<ServerRoute>& routes) {
        if (!m_query.isCurrent())
            return;
        for (const ServerRoute& route : routes)
            m_pendingRoutes.insert(route.server.key(), route);
        // After the refresh only a change of route settings brings routes.
        if (!m_query.isRunning())
            flush();
    });
    connect(query, &ServerQuery::routeGraphChanged, this, [this](const RouteGraph& graph) {
        if (m_query.isCurrent())
            m_graph = graph;
    });
    connect(query, &ServerQuery::proxyResolved, this,
            [this](const QString& endpoint, ServerAddress address) {
                if (m_query.isCurrent())
                    m_proxyAddresses.insert(endpoint, address);
            });
    connect(&m_query, &QueryThread::finished, this, &ServerSource::finish);
}

void ServerSource::refresh(const ServerQuery::Request& request)
{
    m_pending.clear();
    m_pendingRoutes.clear();
    m_graph = RouteGraph();
    m_proxyAddresses.clear();
    m_nextPart.stop();
    m_failures.clear();
    m_done = 0;
    m_total = 0;
    m_everRefreshed = true;
    m_model.clear();
    if (request.masters.isEmpty() && request.servers.isEmpty()) {
        m_query.stop();
        emit changed();
        return;
    }
    m_query.start(request);
    m_flushTimer.start();
    emit changed();
}

void ServerSource::stop()
{
    m_query.stop(); // finished() follows
}

void ServerSource::setRouteSettings(const RouteSettings& settings)
{
    m_query.setRouteSettings(settings);
}

std::optional<ServerAddress> ServerSource::proxyAddress(const QString& endpoint) const
{
    const auto found = m_proxyAddresses.constFind(endpoint);
    return found == m_proxyAddresses.cend() ? std::nullopt : std::optional(*found);
}

void ServerSource::flush()
{
    QList<ServerInfo> part;
    if (m_pending.size() > kRecordsPerTurn) {
        part = m_pending.first(kRecordsPerTurn);
        m_pending.remove(0, kRecordsPerTurn);
        m_nextPart.start();
    } else {
        part = std::exchange(m_pending, {});
    }
    // With the last part, in the same update: the view places the rows once.
    const QList<ServerRoute> routes =
        m_pending.isEmpty() ? std::exchange(m_pendingRoutes, {}).values() : QList<ServerRoute>();
    if (!part.isEmpty() || !routes.isEmpty())
        m_model.apply(part, routes);
    emit changed();
}

void ServerSource::finish()
{
    m_flushTimer.stop();
    flush();
}

} // namespace fenmarch
