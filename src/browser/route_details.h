#pragma once

#include "servers/route_finder.h"
#include "servers/server_country.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace fenmarch {

struct ServerInfo;

// "Route legs": the selected server's way from the player, leg by leg (You → proxy, → proxy,
// ..., → server) with the ping of each, the total and the direct ping; for a proxy, the
// player's leg to it. Each stop shows its country's code, so a route that leaves the
// continent shows. "Exclude Proxy" leaves the proxy of the selected leg (the one it leads to, or
// for the last leg the one it starts from) out of every route.
class RouteDetails final : public QWidget {
    Q_OBJECT
public:
    // The country of a proxy on a route, as the window's lists know it; unknown when none does.
    using ProxyCountryLookup = std::function<ServerCountry(ServerAddress proxy)>;
    // A stop on the route and its country.
    struct Hop {
        QString address;
        ServerCountry country;
        friend bool operator==(const Hop&, const Hop&) = default;
    };

    explicit RouteDetails(ProxyCountryLookup proxyCountry, QWidget* parent = nullptr);

    // Shows `server` (nullptr: nothing) with the route the table has for it (nullptr while
    // none is known); `excluded`: the server is a proxy left out of routes already. Showing
    // the same again keeps the selected leg.
    void showRoute(const ServerInfo* server, const ServerRoute* route, bool excluded);
    // The list of legs and the button.
    QList<QWidget*> controls() const;

signals:
    void excludeRequested(fenmarch::ServerAddress proxy);

private:
    // A leg from `from` (nullptr: the player) to `to`; `proxy` is the one it may exclude.
    void addLeg(const Hop* from, const Hop& to, const QString& ping,
                std::optional<ServerAddress> proxy);
    void addSummary(const QString& what, const QString& ping);
    void updateButton();

    ProxyCountryLookup m_proxyCountry;
    QTreeWidget* m_legs;
    QPushButton* m_exclude;
    // What is shown: the server's address, its status and direct ping, its route and the
    // stops with their countries.
    QString m_shownAddress;
    int m_shownState = -1;
    int m_shownPing = -1;
    std::optional<ServerRoute> m_shownRoute;
    bool m_shownExcluded = false;
    QList<Hop> m_shownHops;
};

} // namespace fenmarch
