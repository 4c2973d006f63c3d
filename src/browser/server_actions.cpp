/*
 * Owns the actions and menus on the selected server and turns them into joins, watches and
 * settings changes. It sees the selection only through ServerSelection, so each handler asks for
 * the selected server again when triggered. update() must be called to keep the enabled states and
 * the Remove text current. Joins go through joinSelected, which picks a route and then calls
 * join() or opens the full-server prompt. join() and watch() hand off to JoinFlow and report
 * through statusMessage and joined, while favourites and exclusion edit BrowserSettings or tell
 * the window through signals.
 */
#include "browser/server_actions.h"

#include "browser/choice_menu.h"
#include "browser/full_server_prompt.h"
#include "browser/relay_sources.h"
#include "browser/route_text.h"
#include "browser/server_source.h"
#include "browser/server_table_model.h"
#include "servers/browser_settings.h"
#include "servers/server_slots.h"

#include <QAction>
#include <QMenu>

namespace fenmarch {
namespace {

// Takes a list so that one action can have several keys, such as Return and Enter.
QAction* Action(const QString& text, const QList<QKeySequence>& keys, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setShortcuts(keys);
    return action;
}

// The endpoint a server was asked as (a favourite's host name), or its address.
std::optional<Endpoint> EndpointOf(const ServerInfo& server)
{
    // A non-empty queriedAs is preferred, so a favourite asked by host name keeps that name.
    // kDefaultServerPort is used when the text has no port.
    return ParseEndpoint(server.queriedAs.isEmpty() ? server.address : server.queriedAs,
                         kDefaultServerPort);
}

} // namespace

bool IsJoinable(const ServerInfo& server)
{
    return !server.proxy && !server.relay;
}

ServerActions::ServerActions(BrowserSettings& settings, JoinFlow& joinFlow,
                             const ServerSelection& selection, QWidget* window)
    : QObject(window), m_settings(settings), m_joinFlow(joinFlow), m_selection(selection),
      m_window(window)
{
    // The joins' keys work on the table only.
    m_join = Action(tr("&Join"), {Qt::Key_Return, Qt::Key_Enter}, this);
    // WidgetShortcut makes the keys fire only while the widget holding the action has focus;
    // tableActions() hands these actions to the table.
    m_join->setShortcutContext(Qt::WidgetShortcut);
    connect(m_join, &QAction::triggered, this,
            [this] { joinSelected(m_settings.spectator(), std::nullopt); });
    m_joinSpectator = Action(tr("Join as S&pectator"), {Qt::SHIFT | Qt::Key_Return}, this);
    m_joinSpectator->setShortcutContext(Qt::WidgetShortcut);
    connect(m_joinSpectator, &QAction::triggered, this,
            [this] { joinSelected(true, std::nullopt); });
    m_joinDirectly =
        Action(tr("Join &Directly"), {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}, this);
    m_joinDirectly->setShortcutContext(Qt::WidgetShortcut);
    connect(m_joinDirectly, &QAction::triggered, this,
            [this] { joinSelected(m_settings.spectator(), ProxyRoute()); });
    // The menu gets a callback rather than a fixed list, so its entries come from the selection as
    // it is when they are built.
    m_joinThrough = new ChoiceMenu(
        tr("Join T&hrough"), tr("No route through proxies is known"),
        [this] { return joinThroughMenuChoices(); }, window);
    m_joinThrough->setObjectName(QStringLiteral("joinThrough"));
    m_relaySources = new RelaySources(this);
    // New stream listings can make Watch possible, so the enabled states are refreshed.
    connect(m_relaySources, &RelaySources::listed, this, &ServerActions::update);
    // Ctrl+T: the keys desktops keep for closing and quitting (Ctrl+W, Ctrl+Q) stay free.
    m_watch = Action(tr("&Watch on QTV"), {Qt::CTRL | Qt::Key_T}, this);
    connect(m_watch, &QAction::triggered, this, &ServerActions::watchSelected);
    m_watchMenu = new ChoiceMenu(
        tr("Watch Strea&m"), tr("No stream with an address is known"),
        [this] { return watchMenuChoices(); }, window);
    m_watchMenu->setObjectName(QStringLiteral("watchStream"));
    m_addFavourite = Action(tr("Add to &Favourites"), {Qt::CTRL | Qt::Key_D}, this);
    connect(m_addFavourite, &QAction::triggered, this, &ServerActions::addSelectedToFavourites);
    m_remove = Action(tr("&Remove from Favourites"), {Qt::Key_Delete}, this);
    m_remove->setShortcutContext(Qt::WidgetShortcut);
    connect(m_remove, &QAction::triggered, this, &ServerActions::removeSelected);
    m_excludeProxy = new QAction(tr("E&xclude Proxy"), this);
    m_excludeProxy->setCheckable(true);
    // triggered carries the new checked state, and checked means excluded. A row that is not a
    // proxy does nothing.
    connect(m_excludeProxy, &QAction::triggered, this, [this](bool excluded) {
        if (const std::optional<ServerAddress> proxy = selectedProxy())
            setProxyExcluded(*proxy, excluded);
    });
}

void ServerActions::addTo(QMenu* menu) const
{
    menu->addActions({m_join, m_joinSpectator, m_joinDirectly});
    menu->addMenu(m_joinThrough);
    menu->addAction(m_watch);
    menu->addMenu(m_watchMenu);
    menu->addSeparator();
    menu->addActions({m_addFavourite, m_remove, m_excludeProxy});
}

QList<QAction*> ServerActions::tableActions() const
{
    return {m_join, m_joinSpectator, m_joinDirectly, m_remove};
}

void ServerActions::update()
{
    const ServerInfo* server = m_selection.selectedServer();
    const ServerSelection::OwnList list = m_selection.selectedList();
    const bool joinable = server && IsJoinable(*server);
    // Join Through's menu action is disabled along with the three joins.
    for (QAction* join : {m_join, m_joinSpectator, m_joinDirectly, m_joinThrough->menuAction()})
        join->setEnabled(joinable);
    const bool watchable = !watchChoices().isEmpty();
    m_watch->setEnabled(watchable);
    m_watchMenu->menuAction()->setEnabled(watchable);
    const std::optional<ServerAddress> proxy = selectedProxy();
    m_excludeProxy->setEnabled(proxy.has_value());
    // The check mirrors the settings for the selected proxy and stays unchecked on other rows.
    m_excludeProxy->setChecked(selectedProxyExcluded());
    m_addFavourite->setEnabled(server && list != ServerSelection::OwnList::Favourites);
    // Remove works only in the player's own lists. With OwnList::None it keeps the Favourites text
    // but is disabled.
    m_remove->setEnabled(server && list != ServerSelection::OwnList::None);
    m_remove->setText(list == ServerSelection::OwnList::Recent ? tr("&Remove from Recent")
                                                               : tr("&Remove from Favourites"));
}

std::optional<JoinWay> ServerActions::join(const JoinRequest& request)
{
    const std::optional<JoinWay> way = m_joinFlow.join(m_window, request);
    // A failed join sends no status message and no joined signal.
    if (!way)
        return std::nullopt;
    const ProxyRoute& route = request.route;
    // For a route through a and b with totalPing 38, this builds "through a and b (38 ms)"; an
    // empty route builds "directly".
    const QString ping = route.totalPing < 0 ? tr("ping unknown") : PingText(route.totalPing);
    const QString how = route.isEmpty() ? tr("directly")
                                        : tr("through %1 (%2)").arg(ProxyList(route.proxies), ping);
    // "Sent": a game in a tournament mode may ignore its pipe.
    const QString text = *way == JoinWay::SentToGame ? tr("Sent to the running game: %1, %2.")
                                                     : tr("Started Fenmarch: %1, %2.");
    emit statusMessage(text.arg(request.server.toString(), how));
    emit joined();
    return way;
}

void ServerActions::joinSelected(bool spectator, const std::optional<ProxyRoute>& route)
{
    const ServerInfo* server = m_selection.selectedServer();
    const std::optional<Endpoint> endpoint = server ? EndpointOf(*server) : std::nullopt;
    if (!endpoint || !IsJoinable(*server))
        return;
    const ServerRoute* shown = m_selection.selectedRoute();
    // Route priority: the one passed in, else the table's chosen() route, else an empty route
    // (direct) while no route is known.
    const ProxyRoute taken = route ? *route : shown ? shown->chosen() : ProxyRoute();
    const JoinRequest request{*endpoint, server->address, spectator, taken};
    // The full check depends on the spectator flag. A full server opens the prompt instead of
    // joining.
    if (IsFull(*server, spectator))
        promptFull(*server, request);
    else
        join(request);
}

void ServerActions::watchSelected()
{
    // Watch takes the first choice, with no menu.
    const QList<WatchChoice> choices = watchChoices();
    if (!choices.isEmpty())
        watch(choices.first());
}

std::optional<JoinWay> ServerActions::watch(const WatchChoice& choice)
{
    const std::optional<JoinWay> way = m_joinFlow.watch(m_window, choice.watched, choice.target);
    if (!way)
        return std::nullopt;
    const QString text = *way == JoinWay::SentToGame
                             ? tr("Sent to the running game to watch on QTV: %1.")
                             : tr("Started Fenmarch to watch on QTV: %1.");
    emit statusMessage(text.arg(WatchChoiceText(choice)));
    emit joined();
    return way;
}

QList<WatchChoice> ServerActions::watchChoices() const
{
    const ServerInfo* server = m_selection.selectedServer();
    return server ? WatchChoices(*server, m_relaySources->sourcesOf(server->address))
                  : QList<WatchChoice>();
}

void ServerActions::promptFull(const ServerInfo& server, const JoinRequest& request)
{
    // One prompt at a time: a new join replaces the one asked before.
    if (m_fullPrompt)
        m_fullPrompt->close();
    // The prompt is titled with the address when the server has no name.
    m_fullPrompt = new FullServerPrompt(server.name.isEmpty() ? server.address : server.name,
                                        request.spectator, m_window);
    // request and server are captured by value, so Wait carries copies that stay valid after the
    // table row changes.
    m_fullPrompt->addChoice(
        tr("Wa&it"), QStringLiteral("wait"),
        [this, request, server] { emit waitChosen(request, server); }, true);
    // No relay sources are passed here, unlike watchChoices(), which adds the relays' sources for
    // the address.
    const QList<WatchChoice> streams = WatchChoices(server, nullptr);
    if (!streams.isEmpty())
        m_fullPrompt->addChoice(tr("&Watch on QTV"), QStringLiteral("watch"),
                                [this, stream = streams.first()] { watch(stream); });
    m_fullPrompt->showBeside();
}

QList<ChoiceMenu::Choice> ServerActions::joinThroughMenuChoices()
{
    const QList<RouteChoice> routes = joinThroughChoices();
    QList<ChoiceMenu::Choice> entries;
    // The last field is true only for the first "your proxy" entry that follows an entry that is
    // not one: for [a, b (yours), c (yours)], only b gets it.
    for (qsizetype i = 0; i < routes.size(); ++i) {
        const RouteChoice& choice = routes[i];
        const QString mine = choice.yourProxy ? tr(" (your proxy)") : QString();
        entries.append(
            {RouteChoiceText(choice.route) + mine,
             [this, route = choice.route] { joinSelected(m_settings.spectator(), route); },
             choice.yourProxy && i > 0 && !routes[i - 1].yourProxy});
    }
    return entries;
}

QList<ChoiceMenu::Choice> ServerActions::watchMenuChoices()
{
    QList<ChoiceMenu::Choice> entries;
    for (const WatchChoice& choice : watchChoices())
        entries.append({WatchChoiceText(choice), [this, choice] { watch(choice); }});
    return entries;
}

QList<RouteChoice> ServerActions::joinThroughChoices() const
{
    const ServerInfo* server = m_selection.selectedServer();
    // A server address that does not parse as numeric leaves Join Through empty.
    const std::optional<ServerAddress> address =
        server && IsJoinable(*server) ? NumericAddress(server->address) : std::nullopt;
    if (!address)
        return {};
    return JoinThroughChoices(*address, m_selection.selectedRoute(),
                              m_selection.routeSource()->routeGraph(), m_settings.routeSettings(),
                              yourProxies());
}

QList<ServerAddress> ServerActions::yourProxies() const
{
    QList<ServerAddress> proxies;
    for (const Endpoint& proxy : m_settings.proxies()) {
        // A proxy given by host name falls back to the address the route source has for its text.
        // Unresolved proxies are skipped, and an address reached twice is listed once.
        std::optional<ServerAddress> address = NumericAddress(proxy);
        if (!address)
            address = m_selection.routeSource()->proxyAddress(proxy.toString());
        if (address && !proxies.contains(*address))
            proxies.append(*address);
    }
    return proxies;
}

std::optional<ServerAddress> ServerActions::selectedProxy() const
{
    const ServerInfo* server = m_selection.selectedServer();
    // Only proxy rows with a numeric address count as a proxy that can be excluded.
    return server && server->proxy ? NumericAddress(server->address) : std::nullopt;
}

bool ServerActions::selectedProxyExcluded() const
{
    const std::optional<ServerAddress> proxy = selectedProxy();
    return proxy && m_settings.routeSettings().excluded.contains(*proxy);
}

void ServerActions::setProxyExcluded(ServerAddress proxy, bool excluded)
{
    m_settings.setProxyExcluded(proxy, excluded);
    // The window learns from this that the routes must be chosen anew, since exclusion changes
    // which routes are allowed.
    emit routeSettingsChanged();
    emit statusMessage(
        excluded ? tr("%1 is left out of every route; the preferences can include it again.")
                       .arg(proxy.toString())
                 : tr("%1 may be on routes again.").arg(proxy.toString()));
}

void ServerActions::addSelectedToFavourites()
{
    const ServerInfo* server = m_selection.selectedServer();
    if (!server)
        return;
    // An address that does not parse emits nothing.
    if (const std::optional<Endpoint> endpoint = EndpointOf(*server))
        emit favouriteChosen(*endpoint, *server);
}

void ServerActions::removeSelected()
{
    const ServerInfo* server = m_selection.selectedServer();
    const ServerSelection::OwnList list = m_selection.selectedList();
    if (!server || list == ServerSelection::OwnList::None)
        return;
    // The entry is removed from whichever list the row belongs to, and the row key is then sent so
    // the window can drop the row.
    if (const std::optional<Endpoint> endpoint = EndpointOf(*server)) {
        if (list == ServerSelection::OwnList::Favourites)
            m_settings.removeFavourite(*endpoint);
        else
            m_settings.removeRecent(*endpoint);
    }
    emit removed(ServerTableModel::keyOf(*server));
}

} // namespace fenmarch
