/*
 * Keeps the last source list for each relay address, fed by the QtvSourceLists asker, and emits
 * listed only when a relay's list has changed.
 */
#include "browser/relay_sources.h"

#include "servers/qtv_target.h"
#include "servers/server_info.h"

namespace fenmarch {

RelaySources::RelaySources(QObject* parent) : QObject(parent), m_asker(this)
{
    connect(&m_asker, &QtvSourceLists::listed, this,
            [this](const Endpoint& relay, const QtvSourceList& list) {
                const QString address = relay.toString();
                const auto known = m_known.constFind(address);
                // The asker hands a recent answer out again: only news are told.
                if (known != m_known.cend() && *known == list)
                    return;
                m_known.insert(address, list);
                emit listed(address);
            });
}

void RelaySources::ask(const ServerInfo& relay)
{
    // Only servers marked as relays that are currently Up are asked. Other servers, and addresses
    // that do not parse, are skipped without a message.
    if (!relay.relay || relay.status != ServerStatus::Up)
        return;
    if (const std::optional<Endpoint> endpoint = ParseEndpoint(relay.address, kDefaultQtvPort))
        m_asker.ask(*endpoint);
}

const QtvSourceList* RelaySources::sourcesOf(const QString& address) const
{
    const auto known = m_known.constFind(address);
    // The pointer points into m_known; an insert for any relay may invalidate it.
    return known == m_known.cend() ? nullptr : &*known;
}

} // namespace fenmarch
