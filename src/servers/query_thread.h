#pragma once

#include "servers/server_query.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace fenmarch {

class HostResolver;

// A ServerQuery on a thread of its own, so that whatever keeps the caller's thread busy
// (sorting, painting) never delays reading a reply, and with it a ping. The query lives on
// the worker thread: callers connect to the signals of query() (Qt queues them to the
// receiver's thread), and start() and stop() reach it in the order they were called.
//
// Signals are queued, so when start() replaces a refresh, some signals of the old refresh
// may still be on their way. A slot connected to query() asks isCurrent() to tell them apart;
// the end of the current refresh is this object's finished(), not the query's.
class QueryThread final : public QObject {
    Q_OBJECT
public:
    explicit QueryThread(QObject* parent = nullptr); // resolves names with the system's resolver
    QueryThread(std::unique_ptr<HostResolver> resolver, QObject* parent = nullptr);
    // Ends the thread, and with it any refresh, without emitting finished().
    ~QueryThread() override;

    ServerQuery* query() const { return m_query; }
    void start(const ServerQuery::Request& request);
    void stop();
    // ServerQuery::setRouteSettings() for the refresh running or the last one.
    void setRouteSettings(const RouteSettings& settings);
    // From start() until finished().
    bool isRunning() const { return m_unfinished > 0; }
    // In a slot of query()'s signals but finished(): whether the signal belongs to the refresh
    // of the latest start(). After its end only setRouteSettings() brings signals, which
    // belong to it too.
    bool isCurrent() const { return m_unfinished <= 1; }

signals:
    // The refresh of the latest start() has ended, or stop() has taken effect.
    void finished();

private:
    QThread m_thread;
    ServerQuery* m_query; // deleted on the worker thread when it ends
    // Refreshes started here whose finished() has not arrived yet. Each start() gives exactly
    // one finished(): the refresh's own end, or the stop() that start() or stop() causes.
    int m_unfinished = 0;
};

} // namespace fenmarch
