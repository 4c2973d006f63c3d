#include "browser/route_details.h"

#include "browser/route_text.h"
#include "servers/server_info.h"
#include "servers/server_replies.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fenmarch {
namespace {

constexpr int kProxyRole = Qt::UserRole + 1; // the key of the leg's proxy, when it has one

const QString kYou = QStringLiteral("You");

// A stop for a screen reader: "192.0.2.10:30000 in Sweden", the code when the database gives
// no name, the address alone when the country is unknown.
QString Spoken(const RouteDetails::Hop& hop)
{
    const ServerCountry& country = hop.country;
    if (country.code.isEmpty())
        return hop.address;
    return RouteDetails::tr("%1 in %2")
        .arg(hop.address, country.name.isEmpty() ? country.code : country.name);
}

} // namespace

RouteDetails::RouteDetails(ProxyCountryLookup proxyCountry, QWidget* parent)
    : QWidget(parent), m_proxyCountry(std::move(proxyCountry)), m_legs(new QTreeWidget(this)),
      m_exclude(new QPushButton(this))
{
    auto* caption = new QLabel(QStringLiteral("Route le&gs"), this);
    caption->setBuddy(m_legs);
    m_legs->setHeaderLabels({QStringLiteral("Leg"), QStringLiteral("Ping")});
    m_legs->setRootIsDecorated(false);
    m_legs->setUniformRowHeights(true);
    m_legs->setAccessibleName(QStringLiteral("Route of the selected server"));
    m_legs->header()->setStretchLastSection(false);
    m_legs->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_legs->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_exclude->setText(QStringLiteral("Exclu&de Proxy"));
    m_exclude->setAutoDefault(false);
    m_exclude->setObjectName(QStringLiteral("excludeProxy"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_legs, 1);
    layout->addWidget(m_exclude);
    connect(m_legs, &QTreeWidget::currentItemChanged, this, &RouteDetails::updateButton);
    connect(m_exclude, &QPushButton::clicked, this, [this] {
        if (const QTreeWidgetItem* leg = m_legs->currentItem();
            leg && leg->data(0, kProxyRole).isValid()) {
            emit excludeRequested(ServerAddress::fromKey(leg->data(0, kProxyRole).toULongLong()));
        }
    });
    updateButton();
}

QList<QWidget*> RouteDetails::controls() const
{
    return {m_legs, m_exclude};
}

void RouteDetails::showRoute(const ServerInfo* server, const ServerRoute* route, bool excluded)
{
    const QString address = server ? server->address : QString();
    const int state = server ? static_cast<int>(server->status) : -1;
    const int ping = server ? server->ping : -1;
    const std::optional<ServerRoute> shown =
        route ? std::optional<ServerRoute>(*route) : std::nullopt;
    const bool viaProxies = server && route && route->viaProxies && !server->proxy;
    // Where each leg leads: the route's proxies, then the server.
    QList<Hop> hops;
    if (viaProxies) {
        for (const ServerAddress& proxy : route->best.proxies)
            hops.append({proxy.toString(), m_proxyCountry(proxy)});
    }
    if (server)
        hops.append({address, server->country});
    if (address == m_shownAddress && state == m_shownState && ping == m_shownPing &&
        shown == m_shownRoute && excluded == m_shownExcluded && hops == m_shownHops)
        return;
    m_shownExcluded = excluded;
    m_shownAddress = address;
    m_shownState = state;
    m_shownPing = ping;
    m_shownRoute = shown;
    m_shownHops = hops;

    m_legs->clear();
    if (server && !address.isEmpty()) {
        const QString direct = server->status == ServerStatus::Up ? PingText(server->ping)
                               : server->status == ServerStatus::Waiting
                                   ? QStringLiteral("waiting")
                                   : QStringLiteral("no answer");
        if (viaProxies) {
            const ProxyRoute& best = route->best;
            for (qsizetype i = 0; i <= best.proxies.size(); ++i) {
                const bool last = i == best.proxies.size();
                addLeg(i == 0 ? nullptr : &hops[i - 1], hops[i],
                       PingText(best.legPings.value(i, kUnknownPing)),
                       best.proxies[last ? i - 1 : i]);
            }
            addSummary(QStringLiteral("Total through ") + ProxyCount(best.proxies.size()),
                       PingText(best.totalPing));
            addSummary(QStringLiteral("Direct"), direct);
        } else {
            // A proxy's own leg leads to the proxy, which may be excluded from here too.
            const bool mayExclude = server->proxy && !excluded;
            addLeg(nullptr, hops.back(), direct,
                   mayExclude ? NumericAddress(address) : std::nullopt);
            if (server->proxy && excluded)
                addSummary(QStringLiteral("Left out of every route"), QString());
            if (route && !route->best.isEmpty() && !server->proxy)
                addSummary(QStringLiteral("Fastest through ") + ProxyPath(route->best.proxies),
                           PingText(route->best.totalPing));
        }
        m_legs->setCurrentItem(m_legs->topLevelItem(0));
    }
    updateButton();
}

void RouteDetails::addLeg(const Hop* from, const Hop& to, const QString& ping,
                          std::optional<ServerAddress> proxy)
{
    // Each leg starts where the one above ended: only the first names its start (`from` is
    // null: the player), so that the narrow pane shows every address whole. The tooltip and a
    // screen reader get both ends.
    const QString end = HopText(to.address, to.country);
    const QString leg =
        (from ? HopText(from->address, from->country) : kYou) + QStringLiteral(" → ") + end;
    auto* item = new QTreeWidgetItem(m_legs, {from ? QStringLiteral("→ ") + end : leg, ping});
    item->setToolTip(0, leg);
    item->setData(0, Qt::AccessibleTextRole,
                  tr("from %1 to %2").arg(from ? Spoken(*from) : tr("you"), Spoken(to)));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (proxy)
        item->setData(0, kProxyRole, proxy->key());
}

void RouteDetails::addSummary(const QString& what, const QString& ping)
{
    auto* item = new QTreeWidgetItem(m_legs, {what, ping});
    item->setToolTip(0, what);
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

void RouteDetails::updateButton()
{
    const QTreeWidgetItem* leg = m_legs->currentItem();
    const QVariant key = leg ? leg->data(0, kProxyRole) : QVariant();
    // The button that just left out the route's last proxy hands the focus to the legs.
    if (!key.isValid() && m_exclude->hasFocus())
        m_legs->setFocus();
    m_exclude->setEnabled(key.isValid());
    // The text stays as it is, so the window is not laid out anew as the selection follows
    // the best ping; the tooltip and a screen reader name the proxy.
    const QString name = key.isValid()
                             ? QStringLiteral("Exclude %1 from every route")
                                   .arg(ServerAddress::fromKey(key.toULongLong()).toString())
                             : QStringLiteral("Exclude Proxy");
    m_exclude->setToolTip(name);
    m_exclude->setAccessibleName(name);
}

} // namespace fenmarch
