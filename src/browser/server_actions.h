#pragma once

#include "browser/choice_menu.h"
#include "browser/join_flow.h"
#include "browser/route_choices.h"
#include "browser/watch_choices.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace fenmarch {

class BrowserSettings;
class FullServerPrompt;
class RelaySources;
class ServerSource;
struct ServerInfo;

// Join takes any server the player picks but a proxy, which refuses players who do not name
// a server behind it, and a QTV relay, which is no game server.
bool IsJoinable(const ServerInfo& server);

// The selected row, as the actions on it see it.
class ServerSelection {
public:
    // The player's own lists, which Delete takes a row out of.
    enum class OwnList { None, Favourites, Recent };

    virtual ~ServerSelection() = default;
    virtual const ServerInfo* selectedServer() const = 0; // nullptr when no row is selected
    // The route the table shows for it; nullptr while none is known.
    virtual const ServerRoute* selectedRoute() const = 0;
    // The list whose refresh measured its routes.
    virtual const ServerSource* routeSource() const = 0;
    virtual OwnList selectedList() const = 0;
};

// The actions on the selected server: Join, Join as Spectator, Join Directly, Join Through a
// route the player picks, Watch on QTV and Watch Stream, Add to Favourites, Remove from
// Favourites or Recent, and Exclude Proxy on a proxy's row, enabled as the selection allows.
// Every join goes through join(), and a join a full server has no room for opens one
// FullServerPrompt instead. The window's menus take the actions from addTo(); what the window
// itself must do (show a message, drop a row, choose routes anew) it learns from the signals.
class ServerActions final : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the dialogs a join may open.
    ServerActions(BrowserSettings& settings, JoinFlow& joinFlow, const ServerSelection& selection,
                  QWidget* window);

    // Adds the actions to `menu`: the joins and Join Through, then the favourites and Exclude
    // Proxy.
    void addTo(QMenu* menu) const;
    // The actions whose keys work on the table alone (Return, Shift+Return, Ctrl+Return,
    // Delete): the table takes them.
    QList<QAction*> tableActions() const;
    QAction* joinAction() const { return m_join; }
    QAction* watchAction() const { return m_watch; }
    // The streams of the relays the player looks at.
    RelaySources* relaySources() const { return m_relaySources; }
    // Enables what the selected row allows and names Delete after its list; call when the
    // selection, its list or the excluded proxies change.
    void update();

    // Hands a server to the running game or the launcher and says on the status bar which
    // way it went. The way, or nothing when the join failed.
    std::optional<JoinWay> join(const JoinRequest& request);
    // Watches the selected server's or relay's first stream with an address (its newest).
    void watchSelected();
    // Hands `choice` to the running game or the launcher and says on the status bar which
    // way it went. The way, or nothing when the watch failed.
    std::optional<JoinWay> watch(const WatchChoice& choice);
    // Whether the selected row is a proxy left out of routes.
    bool selectedProxyExcluded() const;
    // Leaves a proxy out of every route, or takes it back.
    void setProxyExcluded(ServerAddress proxy, bool excluded);

signals:
    // A line for the status bar.
    void statusMessage(const QString& text);
    // A join or a watch has reached the game: Recent has a new first server.
    void joined();
    // "Wait" in the prompt of a full server: wait for room for `request` on `server`.
    void waitChosen(const fenmarch::JoinRequest& request, const fenmarch::ServerInfo& server);
    // Add to Favourites: the selected server, by the endpoint it was asked as.
    void favouriteChosen(const fenmarch::Endpoint& server, const fenmarch::ServerInfo& known);
    // Delete has taken the server of row `key` out of the player's list it was in.
    void removed(const QString& key);
    // A proxy was excluded or included again: the routes are to be chosen anew.
    void routeSettingsChanged();

private:
    // The selected server joined through `route`, or through the route the table shows.
    void joinSelected(bool spectator, const std::optional<ProxyRoute>& route);
    QList<RouteChoice> joinThroughChoices() const;
    QList<WatchChoice> watchChoices() const;
    // The entries of Join Through and Watch Stream.
    QList<ChoiceMenu::Choice> joinThroughMenuChoices();
    QList<ChoiceMenu::Choice> watchMenuChoices();
    // Says that `server` has no room for the join asked, offering its stream instead.
    // Says that `server` has no room for `request`, and offers to wait for a slot or watch.
    void promptFull(const ServerInfo& server, const JoinRequest& request);
    // The player's own proxies whose addresses are known.
    QList<ServerAddress> yourProxies() const;
    // The selected row's address when it is a proxy.
    std::optional<ServerAddress> selectedProxy() const;
    void addSelectedToFavourites();
    void removeSelected();

    BrowserSettings& m_settings;
    JoinFlow& m_joinFlow;
    const ServerSelection& m_selection;
    QWidget* m_window;
    QAction* m_join;
    QAction* m_joinSpectator;
    QAction* m_joinDirectly;
    ChoiceMenu* m_joinThrough;
    RelaySources* m_relaySources;
    QAction* m_watch;
    ChoiceMenu* m_watchMenu;
    QPointer<FullServerPrompt> m_fullPrompt;
    QAction* m_addFavourite;
    QAction* m_remove;
    QAction* m_excludeProxy;
};

} // namespace fenmarch
