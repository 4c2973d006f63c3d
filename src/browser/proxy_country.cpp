/*
 * Looks up a proxy's country in the given tables in order, using the proxy's address text as the
 * row key.
 */
#include "browser/proxy_country.h"

#include "browser/server_table_model.h"

namespace fenmarch {

ServerCountry ProxyCountryIn(std::initializer_list<const ServerTableModel*> tables,
                             ServerAddress proxy)
{
    const QString key = proxy.toString();
    for (const ServerTableModel* table : tables) {
        // A null table gives row -1 and is skipped.
        if (const int row = table ? table->rowOf(key) : -1; row >= 0)
            return table->server(row).country;
    }
    return {};
}

} // namespace fenmarch
