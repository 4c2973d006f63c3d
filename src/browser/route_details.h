#pragma once

#include "servers/route_finder.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QTreeWidget;

namespace fenmarch {

struct ServerInfo;

// "Route legs": the selected server's way from the player, leg by leg (You → proxy, → proxy,
// ..., → server) with the ping of each, the total and the direct ping; for a proxy, the
// player's leg to it. "Exclude Proxy" leaves the proxy of the selected leg (the one it leads to, or
// for the last leg the one it starts from) out of every route.
class RouteDetails final : public QWidget {
    Q_OBJECT
public:
    explicit RouteDetails(QWidget* parent = nullptr);

    // Shows `server` (nullptr: nothing) with the route the table has for it (nullptr while
    // none is known); `excluded`: the server is a proxy left out of routes already. Showing
    // the same again keeps the selected leg.
    void showRoute(const ServerInfo* server, const ServerRoute* route, bool excluded);
    // The list of legs and the button.
    QList<QWidget*> controls() const;

signals:
    void excludeRequested(fenmarch::ServerAddress proxy);

private:
    void addLeg(const QString& from, const QString& to, const QString& ping,
                std::optional<ServerAddress> proxy);
    void addSummary(const QString& what, const QString& ping);
    void updateButton();

    QTreeWidget* m_legs;
    QPushButton* m_exclude;
    // What is shown: the server's address, its status and direct ping, and its route.
    QString m_shownAddress;
    int m_shownState = -1;
    int m_shownPing = -1;
    std::optional<ServerRoute> m_shownRoute;
    bool m_shownExcluded = false;
};

} // namespace fenmarch
