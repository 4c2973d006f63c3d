#pragma once

#include "browser/friends.h"
#include "browser/listed_proxies.h"
#include "browser/server_actions.h"
#include "servers/browser_options.h"
#include "servers/server_info.h"
#include "servers/server_query.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTime;

namespace fenmarch {

class BesideGame;
class BrowserSettings;
class DirectoryChooser;
class FilterBar;
class FriendsSource;
class JoinFlow;
class LiveScoreboard;
class Notifier;
class RouteDetails;
class ServerDetails;
class ServerFilterModel;
class ServerSource;
class StreamList;
struct WindowLayout;

// "Fenmarch Servers": the servers of the masters, Favourites, Recent and where friends are
// in a sortable, filtered table (names in the game's colours, pings coloured by band, routes
// through proxies, friends marked), the selected server's players and rules kept current, its
// route, and Join. Everything is
// reachable by keyboard and named for screen readers.
class MainWindow final : public QMainWindow, private ServerSelection {
    Q_OBJECT
public:
    enum Source { Masters, Favourites, Recent, Friends };

    // `options` are this run's command-line choices; they override the saved preferences
    // for this run and are never stored. Notices go to `notifier`, or without one to the
    // status bar.
    MainWindow(BrowserSettings& settings, const BrowserOptions& options, JoinFlow& joinFlow,
               DirectoryChooser& chooser, Notifier* notifier = nullptr, QWidget* parent = nullptr);

    // Shows the window with the table focused and refreshes the masters' list.
    void open();

    QTableView* table() const { return m_table; }
    ServerFilterModel* filterModel() const { return m_filter; }
    ServerSource* source(Source source) const { return m_sources[source]; } // not Friends
    FriendsSource* friendsSource() const { return m_friendsSource; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildActions();
    void buildWidgets();
    void restoreState();
    void saveState();
    WindowLayout layout();

    Source currentSource() const;
    void switchSource(Source source);
    // The lists a refresh of `source` asks anew: Friends gathers from the masters' list and
    // the others refreshed before.
    QList<Source> listsOf(Source source) const;
    void refresh();
    void stopRefresh();
    // What a refresh of `source` asks: this run's masters and servers, or the saved ones.
    ServerQuery::Request requestFor(Source source) const;
    void sourceChanged();
    void updateStatus();
    // A fresh scoreboard of the selected server, or its silence.
    void showLiveScoreboard(const ServerInfo& server);
    void showSilence(const QString& key, const QTime& since);
    void updateDetails(bool force);
    void updateActions();
    void applyFilter();
    void clearFilter();
    void focusFilter();
    // Return in the filter: the table takes the focus on its top row.
    void goToFirstMatch();
    // Makes the top row that Join may take current: the first that answered and is no
    // proxy. None while no row is such.
    void selectTopRow();

    const ServerInfo* selectedServer() const override;
    const ServerRoute* selectedRoute() const override;
    // The list shown, or for Friends the list the row was gathered from.
    const ServerSource* routeSource() const override;
    OwnList selectedList() const override;
    // Chooses the routes of every list anew under the preferences.
    void applyRouteSettings();
    void addFavouriteByAddress();
    void addFavourite(const Endpoint& server, const ServerInfo* known);
    void openPreferences();
    // Raises the window with the server of table key `key` selected in Friends.
    void showServer(const QString& key);

    BrowserSettings& m_settings;
    BrowserOptions m_options;
    DirectoryChooser& m_chooser;
    std::array<ServerSource*, 3> m_sources{};
    FriendList m_friends;
    FriendsSource* m_friendsSource = nullptr;
    LiveScoreboard* m_live = nullptr;
    BesideGame* m_beside = nullptr;
    bool m_recentStale = false;
    bool m_followTop = true;            // the top row stays selected until the player moves
    bool m_selectingTop = false;        // the window itself is moving the selection
    bool m_locationNoticeShown = false; // the location database's failure, once a run
    ListedProxies m_listedProxies;

    QListWidget* m_sourceList = nullptr;
    QLineEdit* m_newFavourite = nullptr;
    FilterBar* m_filterBar = nullptr;
    QTableView* m_table = nullptr;
    ServerFilterModel* m_filter = nullptr;
    ServerDetails* m_details = nullptr;
    RouteDetails* m_routeDetails = nullptr;
    StreamList* m_streams = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QSplitter* m_tableSplitter = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;

    ServerActions* m_actions = nullptr;
    QAction* m_refresh = nullptr;
    QAction* m_stopAction = nullptr;
    QAction* m_updateNow = nullptr;

    QString m_shownKey; // the server the detail panes show, and its record's revision
    quint64 m_shownRevision = 0;
};

} // namespace fenmarch
