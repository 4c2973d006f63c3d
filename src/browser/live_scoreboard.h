#pragma once

#include "servers/query_thread.h"

#include <QObject>
#include <QTime>
#include <QTimer>

namespace fenmarch {

struct ServerInfo;

// Keeps the selected server's scoreboard current: asks it alone for its status (and ping)
// a moment after it is chosen and then every 5 seconds, through a ServerQuery on a thread
// of its own, so a refresh running beside it is neither stopped nor delayed.
class LiveScoreboard final : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 5000;
    // A selection moving through the rows asks only where it stops.
    static constexpr int kSettleMs = 500;

    explicit LiveScoreboard(QObject* parent = nullptr);

    // The server to keep asking, with the timeout of its queries; nullptr, or a server that
    // has no address, stops the asking. The same server again changes nothing.
    void watch(const ServerInfo* server, int timeoutMs);
    // Asks the watched server at once (and again 5 seconds later).
    void askNow();
    // No asking while paused (the window minimised); resuming asks soon.
    void setPaused(bool paused);

signals:
    // The watched server answered: its record, with the name it was asked as in its list.
    void answered(const fenmarch::ServerInfo& server);
    // The watched server (its table key) has not answered since `since`.
    void silent(const QString& key, const QTime& since);

private:
    void ask();
    void finish(const ServerInfo& result);

    QueryThread m_query;
    QTimer m_next;
    QString m_key;       // the watched server's row; empty when none
    QString m_address;   // what is asked
    QString m_queriedAs; // the name its list asked it by
    int m_timeoutMs = 0;
    bool m_paused = false;
    QTime m_askedAt;
    QTime m_silentSince; // the first unanswered query since the last answer
};

} // namespace fenmarch
