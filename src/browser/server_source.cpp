#include "browser/server_source.h"

namespace fenmarch {
namespace {

constexpr int kFlushIntervalMs = 100;

} // namespace

ServerSource::ServerSource(QObject* parent) : QObject(parent)
{
    m_flushTimer.setInterval(kFlushIntervalMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &ServerSource::flush);
    const auto gather = [this](const QList<ServerInfo>& servers) {
        // A name that cannot be resolved has no address to show: the failures name it.
        for (const ServerInfo& server : servers)
            if (server.status != ServerStatus::Unresolved)
                m_pending.append(server);
    };
    connect(&m_query, &ServerQuery::serversListed, this, gather);
    connect(&m_query, &ServerQuery::serversUpdated, this, gather);
    connect(&m_query, &ServerQuery::progress, this, [this](int done, int total) {
        m_done = done;
        m_total = total;
    });
    connect(&m_query, &ServerQuery::sourceFailed, this,
            [this](const QString& endpoint, const QString& reason) {
                m_failures.append(QStringLiteral("%1 (%2)").arg(endpoint, reason));
            });
    connect(&m_query, &ServerQuery::finished, this, &ServerSource::finish);
}

void ServerSource::refresh(const ServerQuery::Request& request)
{
    m_query.stop();
    m_pending.clear();
    m_failures.clear();
    m_done = 0;
    m_total = 0;
    m_everRefreshed = true;
    m_model.clear();
    if (request.masters.isEmpty() && request.servers.isEmpty()) {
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

void ServerSource::flush()
{
    if (!m_pending.isEmpty()) {
        const QList<ServerInfo> batch = std::exchange(m_pending, {});
        m_model.apply(batch);
    }
    emit changed();
}

void ServerSource::finish()
{
    m_flushTimer.stop();
    flush();
}

} // namespace fenmarch
