/*
 * Keeps the proxies from the masters' last complete refresh. The constructor reads them back from
 * the settings when saving is on. takeFrom() replaces them from a finished masters table and
 * writes any change back.
 */
#include "browser/listed_proxies.h"

#include "browser/server_table_model.h"
#include "servers/browser_settings.h"

#include <QSettings>

namespace fenmarch {
namespace {

const QString kListedProxies = QStringLiteral("routes/listedProxies");

} // namespace

ListedProxies::ListedProxies(QSettings& store, bool saved) : m_store(store), m_saved(saved)
{
    if (!saved)
        return;
    for (const QString& text : store.value(kListedProxies).toStringList()) {
        // Entries that do not parse are dropped.
        if (const std::optional<Endpoint> proxy = ParseEndpoint(text, kDefaultServerPort))
            m_proxies.append(*proxy);
    }
}

void ListedProxies::takeFrom(const ServerTableModel& masters)
{
    // An empty table means no master answered.
    if (masters.rowCount() == 0)
        return;
    QList<Endpoint> proxies;
    for (int row = 0; row < masters.rowCount(); ++row) {
        const ServerInfo& server = masters.server(row);
        // One waiting row abandons the whole update, even with proxies already collected.
        if (server.status == ServerStatus::Waiting)
            return;
        // Only proxies that answered are taken.
        if (server.proxy && server.status == ServerStatus::Up) {
            if (const std::optional<Endpoint> proxy = ParseEndpoint(server.address, 0))
                proxies.append(*proxy);
        }
    }
    // Order counts: the same proxies in another order are a change and are saved.
    if (proxies == m_proxies)
        return;
    m_proxies = proxies;
    if (m_saved)
        StoreChoice(m_store, kListedProxies, EndpointTexts(proxies), QStringList());
}

} // namespace fenmarch
