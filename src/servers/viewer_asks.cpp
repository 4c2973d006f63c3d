/*
 * Tracks the qtvusers questions of a refresh by address. add() queues an address once, takeSend()
 * marks it awaited with a due time, and awaited() maps a reply's sender back to its server.
 * settle() or takeOverdue() then ends the wait.
 */
#include "servers/viewer_asks.h"

namespace fenmarch {

void ViewerAsks::clear()
{
    m_asks.clear();
    m_keyOf.clear();
    m_sends.clear();
    m_due.clear();
}

void ViewerAsks::add(int server, ServerAddress address)
{
    if (m_asks.contains(address.key()))
        return;
    m_asks.insert(address.key(), {server, false});
    m_keyOf.insert(server, address.key());
    m_sends.push_back(address.key());
}

ServerAddress ViewerAsks::takeSend(qint64 dueMs)
{
    // Needs a queued send: front() on an empty queue is undefined.
    const quint64 key = m_sends.front();
    m_sends.pop_front();
    m_asks[key].awaited = true;
    m_due.emplace_back(key, dueMs);
    return ServerAddress::fromKey(key);
}

int ViewerAsks::awaited(ServerAddress sender) const
{
    const auto ask = m_asks.constFind(sender.key());
    return ask != m_asks.cend() && ask->awaited ? ask->server : -1;
}

void ViewerAsks::settle(int server)
{
    if (const auto key = m_keyOf.constFind(server); key != m_keyOf.cend())
        m_asks[*key].awaited = false;
}

QList<int> ViewerAsks::takeOverdue(qint64 nowMs)
{
    QList<int> overdue;
    // Stops at the first entry not yet due, so due times must be given in nondecreasing order.
    // Entries already settled are dropped unreported.
    while (!m_due.empty() && m_due.front().second <= nowMs) {
        Ask& ask = m_asks[m_due.front().first];
        m_due.pop_front();
        if (std::exchange(ask.awaited, false))
            overdue.append(ask.server);
    }
    return overdue;
}

} // namespace fenmarch
