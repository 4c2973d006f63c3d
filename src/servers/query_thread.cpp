/*
 * Runs a ServerQuery on a worker thread. The constructor moves the query there and starts the
 * thread. start(), setRouteSettings() and stop() post calls into the worker thread's event queue.
 * m_unfinished counts started refreshes whose finished() has not arrived, so only the query's last
 * finished() emits this object's.
 */
#include "servers/query_thread.h"

#include "servers/host_resolver.h"

namespace fenmarch {

QueryThread::QueryThread(QObject* parent)
    : QueryThread(std::make_unique<SystemHostResolver>(), parent)
{
}

QueryThread::QueryThread(std::unique_ptr<HostResolver> resolver, QObject* parent)
    : QObject(parent), m_query(new ServerQuery(std::move(resolver)))
{
    m_thread.setObjectName(QStringLiteral("server query"));
    m_query->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_query, &QObject::deleteLater);
    // Made before any caller's connection, so this runs first for each finished().
    connect(m_query, &ServerQuery::finished, this, [this] {
        // With two start() calls the count is 2: the first finished() drops it to 1 silently, and
        // the second to 0, which emits.
        if (--m_unfinished == 0)
            emit finished();
    });
    m_thread.start();
}

QueryThread::~QueryThread()
{
    // Quitting ends the thread, whose finished() then deletes the query.
    m_thread.quit();
    m_thread.wait();
}

void QueryThread::start(const ServerQuery::Request& request)
{
    ++m_unfinished;
    QMetaObject::invokeMethod(m_query, [query = m_query, request] { query->start(request); });
}

void QueryThread::setRouteSettings(const RouteSettings& settings)
{
    QMetaObject::invokeMethod(m_query,
                              [query = m_query, settings] { query->setRouteSettings(settings); });
}

void QueryThread::stop()
{
    QMetaObject::invokeMethod(m_query, [query = m_query] { query->stop(); });
}

} // namespace fenmarch
