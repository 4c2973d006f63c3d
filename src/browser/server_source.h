#pragma once

#include "browser/server_table_model.h"
#include "servers/server_query.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace fenmarch {

// One list the player can pick (the masters' servers, Favourites, Recent): its table and
// the refresh that fills it. Replies are gathered and handed to the table every 100 ms, so
// thousands of replies cost a few dozen model updates.
class ServerSource final : public QObject {
    Q_OBJECT
public:
    explicit ServerSource(QObject* parent = nullptr);

    ServerTableModel* model() { return &m_model; }
    // Empties the table and queries `request` afresh.
    void refresh(const ServerQuery::Request& request);
    void stop();
    bool isRunning() const { return m_query.isRunning(); }
    bool everRefreshed() const { return m_everRefreshed; }
    int done() const { return m_done; }
    int total() const { return m_total; }
    // Sources that could not be asked in the last refresh: "endpoint (reason)".
    const QStringList& failures() const { return m_failures; }

signals:
    // The table, the progress or the running state changed.
    void changed();

private:
    void flush();
    void finish();

    ServerTableModel m_model;
    ServerQuery m_query;
    QTimer m_flushTimer;
    QList<ServerInfo> m_pending;
    QStringList m_failures;
    int m_done = 0;
    int m_total = 0;
    bool m_everRefreshed = false;
};

} // namespace fenmarch
