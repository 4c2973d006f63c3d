#pragma once

#include "servers/server_replies.h"

#include <QHash>
#include <QList>

#include <deque>
#include <utility>

namespace fenmarch {

// The `qtvusers` questions of one refresh, without the socket: whom to ask, whose answer is
// awaited and whose is overdue. Each server is asked once; its answer is due a wait after the
// question left, and a server whose answer never comes is simply no longer awaited.
class ViewerAsks {
public:
    void clear();
    // Queues `server` (the caller's number for it) at `address` to be asked, once.
    void add(int server, ServerAddress address);
    bool hasSends() const { return !m_sends.empty(); }
    // Takes the next question to send; its answer is awaited until `dueMs`.
    ServerAddress takeSend(qint64 dueMs);
    // The server whose answer is awaited from `sender`, or -1.
    int awaited(ServerAddress sender) const;
    // The answer of `server` has come: it is no longer awaited.
    void settle(int server);
    // The servers whose answers were still awaited at their due time, at or before `nowMs`;
    // they are no longer awaited.
    QList<int> takeOverdue(qint64 nowMs);

private:
    struct Ask {
        int server = -1;
        bool awaited = false;
    };
    QHash<quint64, Ask> m_asks;  // by address key
    QHash<int, quint64> m_keyOf; // by server
    std::deque<quint64> m_sends;
    std::deque<std::pair<quint64, qint64>> m_due; // address key and due time, in sending order
};

} // namespace fenmarch
