#pragma once

#include "browser/server_table_model.h"
#include "servers/query_thread.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace fenmarch {

// One list the player can pick (the masters' servers, Favourites, Recent): its table and
// the refresh that fills it. The refresh runs on a thread of its own; its results are
// gathered and handed to the table every 200 ms, so thousands of replies cost a few dozen
// model updates, none of more than 500 records. Routes reach the table with the last part
// of the records, so every route finds its server's row.
class ServerSource final : public QObject {
    Q_OBJECT
public:
    explicit ServerSource(QObject* parent = nullptr);

    ServerTableModel* model() { return &m_model; }
    const ServerTableModel* model() const { return &m_model; }
    // Empties the table and queries `request` afresh.
    void refresh(const ServerQuery::Request& request);
    void stop();
    // Chooses the routes of the last refresh anew; the table follows.
    void setRouteSettings(const RouteSettings& settings);
    // What the routes of the last refresh are computed from; empty with routes off.
    const RouteGraph& routeGraph() const { return m_graph; }
    // The address the last refresh found for a proxy asked by name ("host:port"), if any.
    std::optional<ServerAddress> proxyAddress(const QString& endpoint) const;
    // While the refresh runs or its last results are still on their way to the table.
    bool isRunning() const { return m_query.isRunning() || !m_pending.isEmpty(); }
    bool everRefreshed() const { return m_everRefreshed; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // Sources that could not be asked in the last refresh: "endpoint (reason)".
    const QStringList& failures() const { return m_failures; }

signals:
    // The table, the progress or the running state changed.
    void changed();
    // The location database could not be opened (the reason names the file): servers come
    // without a country unless they name their own. Once per list, at its first refresh.
    void locationUnavailable(const QString& reason);

private:
    void flush();
    void finish();

    ServerTableModel m_model;
    QueryThread m_query;
    QTimer m_flushTimer;
    QTimer m_nextPart; // hands the next part of a long list to the table
    QList<ServerInfo> m_pending;
    QHash<quint64, ServerRoute> m_pendingRoutes; // the latest of each server
    RouteGraph m_graph;
    QHash<QString, ServerAddress> m_proxyAddresses;
    QStringList m_failures;
    int m_done = 0;
    int m_total = 0;
    bool m_everRefreshed = false;
};

} // namespace fenmarch
