#pragma once

#include "browser/join_flow.h"
#include "servers/query_thread.h"
#include "servers/server_info.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace fenmarch {

// How often a wait for a slot asks its server, and when it gives up.
struct SlotWaitTimes {
    std::chrono::milliseconds askEvery = std::chrono::seconds(5);
    std::chrono::milliseconds silenceLimit = std::chrono::minutes(1); // no answer for this long
    std::chrono::milliseconds longest = std::chrono::minutes(30);
};

// Waits for room on a full server for one join: asks that server alone, on a query of its own
// beside any refresh, every few seconds, and reports the first answer with a free slot for
// the join asked (HasFreeSlot: a player's or a spectator's). A server whose counts make no
// sense never has room. One wait at a time: start() replaces the one running.
class SlotWait final : public QObject {
    Q_OBJECT
public:
    enum class End { Cancelled, TooLong, Silent };

    explicit SlotWait(SlotWaitTimes times = {}, QObject* parent = nullptr);

    // Starts waiting for room for `request` on `server`, its last known answer; asks at once.
    void start(const JoinRequest& request, const ServerInfo& server);
    // Ends the wait as the player asked.
    void cancel();
    bool isWaiting() const { return m_waiting; }
    const JoinRequest& request() const { return m_request; }
    // The server as its last answer had it.
    const ServerInfo& server() const { return m_server; }
    // "Waiting for a slot on Heronry Full House: 2/2, asked 2 s ago".
    QString statusText() const;

signals:
    // The server was asked, or answered: statusText() has changed.
    void changed();
    // `server` has room for `request`: the wait is over and the join may go ahead.
    void slotFree(const fenmarch::JoinRequest& request, const fenmarch::ServerInfo& server);
    // The wait is over without room.
    void ended(fenmarch::SlotWait::End why);

private:
    void ask();
    void answered(const ServerInfo& server);
    void end(End why);

    SlotWaitTimes m_times;
    QueryThread m_query;
    QTimer m_next;     // the next question
    QTimer m_silence;  // since the last answer
    QTimer m_deadline; // since the start
    QElapsedTimer m_askedAt;
    bool m_waiting = false;
    JoinRequest m_request;
    ServerInfo m_server;
};

} // namespace fenmarch
