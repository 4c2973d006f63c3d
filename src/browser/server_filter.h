#pragma once

#include <QString>

namespace fenmarch {

struct ServerInfo;

// What the filter bar asks for.
struct ServerFilter {
    // Matches the readable name, map, address (or the name asked), game directory, mode, a
    // client's name or a QTV stream's title, or the country's code or name, ignoring case.
    QString text;
    bool hideEmpty = false; // servers with neither players nor spectators
    bool hideFull = false;
    int maxPing = 0; // 0: any ping; otherwise only servers that answered, within it
    // Proxies forward players to servers and QTV relays pass streams on to viewers: neither is
    // a game server, so both are hidden unless asked for.
    bool showProxies = false;
    QString region{}; // a continent code; empty: any, else a server's continent must be known

    // `ping` is the effective one (ServerTableModel::ping()).
    bool accepts(const ServerInfo& server, int ping) const;
    friend bool operator==(const ServerFilter&, const ServerFilter&) = default;
};

} // namespace fenmarch
