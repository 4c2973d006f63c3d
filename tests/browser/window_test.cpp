#include "window_on_farm.h"

#include "browser/browser_dialogs.h"
#include "browser/list_status.h"
#include "browser/live_scoreboard.h"
#include "browser/main_window.h"
#include "browser/preferences_dialog.h"
#include "browser/server_details.h"
#include "browser/server_filter_model.h"
#include "browser/server_source.h"
#include "browser/server_table_model.h"
#include "servers/browser_settings.h"
#include "servers/farm_process.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <random>

namespace fenmarch {
namespace {

ServerInfo Up(const QString& address, int ping, int players, int maxPlayers,
              const QString& name = "server", const QString& map = "dm2")
{
    ServerInfo s;
    s.address = address;
    s.status = ServerStatus::Up;
    s.ping = ping;
    s.players = players;
    s.maxPlayers = maxPlayers;
    s.name = name;
    s.map = map;
    return s;
}

ServerInfo Unanswered(const QString& address, ServerStatus status, const QString& asked = {})
{
    ServerInfo s;
    s.address = address;
    s.queriedAs = asked;
    s.status = status;
    return s;
}

// The connect file a Join writes with no player name or team in the preferences.
std::string ConnectFile(const std::string& address, const std::string& prx = "",
                        char spectator = '0')
{
    return "spectator \"" + std::string(1, spectator) + "\"\r\nsetinfo prx \"" + prx +
           "\"\r\ncl_proxyaddr \"\"\r\nconnect " + address + "\r\n";
}

// The first `count` addresses the model shows, top to bottom.
std::vector<std::string> Addresses(const QAbstractItemModel& model, int count = 100)
{
    std::vector<std::string> addresses;
    for (int row = 0; row < std::min(count, model.rowCount()); ++row)
        addresses.push_back(
            model.index(row, ServerTableModel::Address).data().toString().toStdString());
    return addresses;
}

// A player's server, an empty one, a full one, a spectators' one asked by name with the
// same ping as the full one, a proxy, and servers that did not answer.
QList<ServerInfo> SampleServers()
{
    ServerInfo withPlayer = Up("127.0.0.10:27500", 9, 1, 8, "Duel Hall", "aerowalk");
    PlayerInfo player;
    player.name = "Gorm";
    withPlayer.playerList.append(player);
    withPlayer.gameDir = "fortress";
    withPlayer.country = {"SE", CountrySource::Server, "Sweden", "EU"};
    ServerInfo watched = Up("127.0.0.4:27500", 10, 0, 2, "arena", "dm4");
    watched.spectators = 2;
    watched.mode = "2on2";
    watched.queriedAs = "localhost:27500";
    watched.country = {"SE", CountrySource::Database, "Sweden", "EU"};
    ServerInfo proxy = Up("127.0.0.5:30000", 1, 0, 128, "Relay");
    proxy.proxy = true;
    ServerInfo full = Up("127.0.0.2:27501", 10, 16, 16, "Full House", "dm6");
    full.country = {"BR", CountrySource::Server, "Brazil", "SA"};
    // Streams: the player's server has one, the spectators' server two (one that cannot be
    // watched), the full one a stream nobody watches.
    withPlayer.streams = {{1, "Duel Hall cam", "Duel Hall cam", "3@127.0.0.1:28000", 4, {}}};
    watched.streams = {{1, "Arena final", "Arena final", "5@127.0.0.1:28000", 2, {}},
                       {2, "Arena practice", "Arena practice", "", 3, {}}};
    full.streams = {{1, "House view", "House view", "", 0, {}}};
    withPlayer.streamCount = full.streamCount = 1;
    watched.streamCount = 3; // one more than kept
    ServerInfo unresolved = Unanswered("", ServerStatus::Unresolved, "nowhere.invalid:27500");
    unresolved.problem = "Host not found";
    return {Up("127.0.0.2:27500", 100, 0, 16, "Empty One", "e1m2"),
            Unanswered("127.0.0.3:27500", ServerStatus::Timeout),
            withPlayer,
            Unanswered("127.0.0.9:27500", ServerStatus::Waiting),
            full,
            watched,
            proxy,
            unresolved};
}

// kEmpty (100 ms away) is 8 ms through a proxy, the timed-out server is reached through two;
// the player's server and the proxy are joined directly; the others have no route yet, and a
// route for a server not listed is dropped.
QList<ServerRoute> SampleRoutes()
{
    const ServerAddress empty{0x7F000002, 27500}, timedOut{0x7F000003, 27500};
    const ServerAddress p1{0x7F000014, 30000}, p2{0x7F000015, 30000};
    return {{empty, 100, {empty, {p1}, {3, 5}, 8}, true},
            {timedOut, -1, {timedOut, {p1, p2}, {3, 7, 30}, 40}, true},
            {{0x7F00000A, 27500}, 9, {}, false},
            {{0x7F000005, 30000}, 1, {}, false},
            {{0x7F000063, 27500}, 50, {}, false}};
}

// The sample's rows as the Address column shows them.
const std::string kEmpty = "127.0.0.2:27500", kTimedOut = "127.0.0.3:27500",
                  kPlayer = "127.0.0.10:27500", kWaiting = "127.0.0.9:27500",
                  kFull = "127.0.0.2:27501", kWatched = "localhost:27500",
                  kProxy = "127.0.0.5:30000", kUnresolved = "nowhere.invalid:27500";

// The sample servers and their routes in a table, seen through the filter and sort model.
class SampleView : public ::testing::Test {
protected:
    SampleView()
    {
        table.apply(SampleServers());
        table.apply({}, SampleRoutes());
        view.setServerModel(&table);
    }
    ServerTableModel table;
    ServerFilterModel view;
};

// Equal values go by numeric address, and servers that did not answer stay last in both
// directions (waiting, then timed out or unresolved), so the order survives a refresh that
// brings the same servers in another order. Ping shows and sorts by the ping of the route
// taken; Route sorts by the number of proxies, then by that ping.
TEST_F(SampleView, SortsEveryColumnByItsValueWithUnansweredServersLast)
{
    const std::pair<int, std::vector<QString>> cells[] = {
        {ServerTableModel::Players, {"0/16", "", "1/8", "", "16/16", "0/2 +2", "", ""}},
        {ServerTableModel::Name,
         {"Empty One", "no answer", "Duel Hall", "", "Full House", "arena", "Relay",
          "Host not found"}},
        {ServerTableModel::Ping, {"8", "timeout", "9", "…", "10", "10", "1", "no address"}},
        {ServerTableModel::Route, {"8 via 1", "40 via 2", "direct", "", "", "", "", ""}},
        {ServerTableModel::Country, {"", "", "SE", "", "BR", "SE", "", ""}},
        {ServerTableModel::Qtv, {"", "", "4", "", "0", "5 (3 streams)", "", ""}},
    };
    for (const auto& [column, texts] : cells)
        for (int row = 0; row < table.rowCount(); ++row)
            EXPECT_EQ(table.index(row, column).data().toString(), texts[row]) << row;
    EXPECT_EQ(table.index(0, ServerTableModel::Ping).data(Qt::ToolTipRole),
              "8 ms through 127.0.0.20:30000; 100 ms direct");
    EXPECT_EQ(table.index(2, ServerTableModel::Country).data(Qt::ToolTipRole),
              "Sweden, as the server says");
    EXPECT_EQ(table.index(5, ServerTableModel::Country).data(Qt::AccessibleTextRole),
              "Sweden, from the location database");
    EXPECT_EQ(table.index(5, ServerTableModel::Qtv).data(Qt::AccessibleTextRole),
              "QTV: 2 watching 'Arena final'\n3 watching 'Arena practice' (no address)\nand 1 "
              "more");
    EXPECT_EQ(table.index(5, ServerTableModel::Qtv).data(Qt::ToolTipRole),
              table.index(5, ServerTableModel::Qtv).data(Qt::AccessibleTextRole));
    EXPECT_EQ(table.answered(), 4); // the proxy is not counted as a server
    EXPECT_EQ(table.players(), 17);
    const std::vector<std::string> unanswered{kWaiting, kTimedOut, kUnresolved};
    const std::tuple<int, Qt::SortOrder, std::vector<std::string>> cases[] = {
        {ServerTableModel::Ping, Qt::AscendingOrder, {kEmpty, kPlayer, kFull, kWatched}},
        {ServerTableModel::Ping, Qt::DescendingOrder, {kFull, kWatched, kPlayer, kEmpty}},
        {ServerTableModel::Route, Qt::AscendingOrder, {kPlayer, kFull, kWatched, kEmpty}},
        {ServerTableModel::Name, Qt::AscendingOrder, {kWatched, kPlayer, kEmpty, kFull}},
        {ServerTableModel::Address, Qt::DescendingOrder, {kPlayer, kWatched, kFull, kEmpty}},
        {ServerTableModel::Players, Qt::DescendingOrder, {kFull, kPlayer, kWatched, kEmpty}},
        {ServerTableModel::Country, Qt::AscendingOrder, {kFull, kWatched, kPlayer, kEmpty}},
        {ServerTableModel::Country, Qt::DescendingOrder, {kWatched, kPlayer, kFull, kEmpty}},
        {ServerTableModel::Qtv, Qt::DescendingOrder, {kWatched, kPlayer, kFull, kEmpty}},
        {ServerTableModel::Qtv, Qt::AscendingOrder, {kEmpty, kFull, kPlayer, kWatched}},
    };
    QList<ServerInfo> reversed = SampleServers();
    std::reverse(reversed.begin(), reversed.end());
    for (const auto& [column, order, answered] : cases) {
        std::vector<std::string> expected = answered;
        expected.insert(expected.end(), unanswered.cbegin(), unanswered.cend());
        view.sort(column, order);
        EXPECT_EQ(Addresses(view), expected) << column << " " << order;
        table.clear();
        table.apply(reversed);
        table.apply({}, SampleRoutes());
        EXPECT_EQ(Addresses(view), expected) << column << " " << order << " after a refresh";
        std::reverse(reversed.begin(), reversed.end());
    }
}

// The status bar's numbers add up to the rows: servers answered, silent (timed out or not
// found) and waiting, and proxies while they are shown; thousands are grouped.
TEST_F(SampleView, StatusBarCountsAddUp)
{
    const ServerTableModel::Counts& counts = table.counts();
    EXPECT_EQ(counts.answered + counts.proxies + counts.silent + counts.waiting + counts.relays,
              table.rowCount());
    const std::pair<ServerFilter, QString> cases[] = {
        {{}, "4 answered, 2 silent, 1 waiting, 17 players; 7 shown"},
        {{"", false, false, 0, true},
         "4 answered, 2 silent, 1 waiting, 1 proxy, 17 players; 8 shown"},
        {{"", true, false, 0, true},
         "4 answered, 2 silent, 1 waiting, 1 proxy, 17 players; 3 shown"},
    };
    for (const auto& [filter, text] : cases) {
        view.setFilter(filter);
        EXPECT_EQ(ListCountsText(counts, view.rowCount(), filter.showProxies), text);
    }
    EXPECT_EQ(ListCountsText({2291, 3, 9, 0, 12546}, 2300, true),
              "2,291 answered, 9 silent, 3 proxies, 12,546 players; 2,300 shown");
    EXPECT_EQ(ListCountsText({1, 0, 0, 0, 1}, 1, false), "1 answered, 0 silent, 1 player; 1 shown");
    EXPECT_EQ(ListCountsText({10, 1, 0, 0, 5, 2}, 13, true),
              "10 answered, 0 silent, 1 proxy, 2 relays, 5 players; 13 shown");
    EXPECT_EQ(ListCountsText({10, 1, 0, 0, 5, 1}, 13, true),
              "10 answered, 0 silent, 1 proxy, 1 relay, 5 players; 13 shown");
    EXPECT_EQ(ListCountsText({10, 1, 0, 0, 5, 2}, 10, false),
              "10 answered, 0 silent, 5 players; 10 shown");
}

TEST(ServerTable, ABatchUpdatesKnownServersAndNeverRepeatsOne)
{
    ServerTableModel table;
    table.apply({Unanswered("127.0.0.1:27500", ServerStatus::Waiting),
                 Unanswered("", ServerStatus::Unresolved, "nowhere.invalid:27500")});
    table.apply({Up("127.0.0.1:27500", 20, 1, 8), Up("127.0.0.2:27500", 30, 0, 8),
                 Up("127.0.0.2:27500", 30, 3, 8),
                 Unanswered("", ServerStatus::Unresolved, "nowhere.invalid:27500")});
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.server(0).ping, 20);
    EXPECT_EQ(table.server(2).players, 3);
    EXPECT_EQ(table.players(), 4);
    table.remove("127.0.0.1:27500");
    table.remove("nowhere.invalid:27500");
    EXPECT_EQ(table.rowOf("127.0.0.2:27500"), 0);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.players(), 3);
}

// `addresses` without `address`.
std::vector<std::string> Without(std::vector<std::string> addresses, const QString& address)
{
    std::erase(addresses, address.toStdString());
    return addresses;
}

// Batches of changes, records and routes, placed one by one give the order a fresh sort
// gives, and a row held by a persistent index (the view's current row) stays on its server.
// A pinned row stays at its row and shown through a batch, whatever it brings, the others
// in order around it, and takes its place once unpinned or sorted or filtered anew.
TEST(ServerFilterModel, PlacingBatchesMatchesSortingAfresh)
{
    std::mt19937 random(7);
    ServerTableModel table;
    ServerFilterModel view;
    view.setServerModel(&table);
    view.sort(ServerTableModel::Ping, Qt::AscendingOrder);
    const auto server = [&](int i) {
        const QString address = QStringLiteral("127.0.%1.%2:27500").arg(i / 200).arg(i % 200);
        return random() % 4 == 0 ? Unanswered(address, ServerStatus::Waiting)
                                 : Up(address, int(random() % 40), int(random() % 3), 8);
    };
    for (int round = 0; round < 30; ++round) {
        QList<ServerInfo> batch;
        for (int i = 0; i < 40; ++i)
            batch.append(server(int(random() % 400)));
        const QPersistentModelIndex held = view.index(view.rowCount() / 2, 0);
        const QString heldServer = held.isValid() ? view.server(held.row()).address : "";
        const bool pinned = held.isValid() && round % 3 == 1;
        if (pinned) {
            view.pin(held);
            batch.append(round % 2 == 0 ? Unanswered(heldServer, ServerStatus::Timeout)
                                        : Up(heldServer, int(random() % 40), 0, 8));
        }
        const int heldRow = held.row();
        QList<ServerRoute> routes;
        for (int n = 0; n < 20; ++n) {
            const quint32 i = random() % 400;
            const ServerAddress server{0x7F000000 + i / 200 * 256 + i % 200, 27500};
            routes.append({server,
                           30,
                           {server, {{0x0A000001, 30000}}, {}, int(random() % 40)},
                           random() % 2 == 0});
        }
        table.apply(batch, routes); // routes of servers known and just added
        ServerFilterModel fresh;
        const auto freshOrder = [&] {
            fresh.setFilter(view.filter());
            fresh.sort(view.sortColumn(), view.sortOrder());
            fresh.setServerModel(&table);
            return Addresses(fresh, 1000);
        };
        if (pinned) {
            EXPECT_EQ(held.row(), std::min(heldRow, view.rowCount() - 1)) << round;
            EXPECT_EQ(view.server(held.row()).address, heldServer) << round;
            EXPECT_EQ(Without(Addresses(view, 1000), heldServer), Without(freshOrder(), heldServer))
                << round;
            if (round % 5 != 4 && round % 7 != 3) // or a new order or filter lets it go
                view.unpin();
        }
        if (round % 7 == 3)
            view.setFilter({"", round % 2 == 1, false, 30});
        if (round % 5 == 4)
            view.sort(round % 10 == 4 ? ServerTableModel::Players : ServerTableModel::Route,
                      Qt::DescendingOrder);
        ASSERT_EQ(Addresses(view, 1000), freshOrder()) << round;
        if (held.isValid()) {
            EXPECT_EQ(view.server(held.row()).address, heldServer) << round;
        }
    }
}

TEST_F(SampleView, HidesWhatTheFilterBarExcludes)
{
    view.sort(ServerTableModel::Address, Qt::AscendingOrder);
    const std::pair<ServerFilter, std::vector<std::string>> cases[] = {
        {{"hALL"}, {kPlayer}},
        {{"gORM"}, {kPlayer}},
        {{"E1M"}, {kEmpty}},
        {{"0.0.2:"}, {kEmpty, kFull}},
        {{"LOCALHOST"}, {kWatched}},
        {{"nowhere"}, {kUnresolved}},
        {{"FORT"}, {kPlayer}},
        {{"2ON2"}, {kWatched}},
        {{"PRACTICE"}, {kWatched}},
        {{"cam"}, {kPlayer}},
        {{"", true}, {kFull, kWatched, kPlayer}},
        {{"", false, true}, {kEmpty, kWatched, kPlayer, kWaiting, kTimedOut, kUnresolved}},
        {{"", false, false, 10}, {kEmpty, kFull, kWatched, kPlayer}},
        {{"", false, false, 0, true},
         {kEmpty, kFull, kWatched, kProxy, kPlayer, kWaiting, kTimedOut, kUnresolved}},
        {{"house", true, true}, {}},
        {{"sweden"}, {kWatched, kPlayer}},
        {{"br"}, {kFull}},
        {{"", false, false, 0, false, "EU"}, {kWatched, kPlayer}},
        {{"", false, false, 0, false, "SA"}, {kFull}},
        {{"", false, false, 0, false, "AS"}, {}},
    };
    for (const auto& [filter, expected] : cases) {
        view.setFilter(filter);
        EXPECT_EQ(Addresses(view), expected) << filter.text.toStdString();
    }
}

// A bot is marked in the team column, for screen readers too, and listed after the players
// and spectators by any column in either direction (its name, time and ping would put it
// first in one direction or the other).
TEST(ServerDetails, MarksBotsAndListsThemLast)
{
    ServerInfo server = Up("127.0.0.1:27500", 10, 2, 8);
    const std::tuple<const char*, int, int, bool, bool> clients[] = {
        {"reed", 12, 40, false, false},
        {"[ServeMe]", 0, 99, false, true},
        {"heron", 0, 50, true, false},
        {"snipe", -2, 60, false, false},
    };
    for (const auto& [name, frags, ping, spectator, bot] : clients) {
        PlayerInfo client;
        client.name = name;
        client.rawName = name;
        client.frags = frags;
        client.time = ping / 3;
        client.ping = ping - 90 * bot;
        client.spectator = spectator;
        client.bot = bot;
        server.playerList.append(client);
    }
    ServerDetails details;
    details.showServer(&server);
    auto* players = details.findChild<QTreeWidget*>("players");
    const auto last = [players] { return players->topLevelItem(players->topLevelItemCount() - 1); };
    for (int column = 0; column < players->columnCount(); ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            players->sortByColumn(column, order);
            EXPECT_EQ(last()->text(0), "[ServeMe]") << column << " " << order;
        }
    }
    EXPECT_EQ(last()->text(4), "bot");
    EXPECT_EQ(last()->data(4, Qt::AccessibleTextRole), "Bot: neither a player nor a spectator");
    EXPECT_EQ(last()->data(0, Qt::AccessibleDescriptionRole), "Bot");
}

// The real window offscreen, over a game directory and preferences of its own; the options
// point the refresh at a loopback port where nothing answers.
class WindowTest : public ::testing::Test, protected testing::WindowParts {
protected:
    WindowTest() : WindowParts({{"127.0.0.1", 9}}, 200) {}

    std::unique_ptr<MainWindow> OpenWindow()
    {
        auto window = std::make_unique<MainWindow>(settings, options, flow, chooser);
        window->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // The offscreen platform hands the activation of closed menus to their windows late.
    static bool Reactivate(QWidget* window)
    {
        QTest::qWait(50);
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
    }

    const std::string& Joined() const { return files.writes.back().second; } // the last Join
};

// The options of the run are used but never stored; the window's own state is, but for
// defaults. A header saved for other columns is dropped rather than laid over the new ones.
TEST_F(WindowTest, RemembersItsStateButNotTheRunsOptions)
{
    store.setValue("masters", EndpointTexts(BrowserSettings::defaultMasters()));
    store.setValue("window/hideFull", false);
    {
        QStandardItemModel oldColumns(0, 6);
        QHeaderView header(Qt::Horizontal);
        header.setModel(&oldColumns);
        header.setSortIndicator(5, Qt::DescendingOrder);
        store.setValue("window/header", header.saveState());
    }
    {
        auto window = OpenWindow();
        EXPECT_EQ(QApplication::focusWidget(), window->table());
        EXPECT_EQ(window->filterModel()->sortColumn(), ServerTableModel::Ping);
        for (const Qt::Key item : {Qt::Key_P, Qt::Key_D}) { // Sort by Map, Descending
            Key(window->table(), Qt::Key_O, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
            Key(QApplication::activePopupWidget(), item);
        }
        window->findChild<QLineEdit*>("filterText")->setText("dm");
        window->close();
    }
    for (const char* key : {"masters", "gameDir", "timeoutMs", "window/hideFull"})
        EXPECT_FALSE(store.contains(key)) << key;
    EXPECT_EQ(store.value("window/filterText"), "dm");

    auto window = OpenWindow();
    EXPECT_EQ(window->filterModel()->sortColumn(), ServerTableModel::Map);
    EXPECT_EQ(window->filterModel()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(window->filterModel()->filter().text, "dm");
}

// A header saved before a column was added keeps, by name, the widths, order, hidden columns
// and sort of the columns it had; the new column takes its default width after the column
// before it.
TEST_F(WindowTest, KeepsTheSavedHeaderOfTheColumnsItHad)
{
    using Model = ServerTableModel;
    QStringList before = Model::columnNames();
    before.removeAll("route");
    before.removeAll("country");
    before.removeAll("qtv");
    const auto old = [&](const char* name) { return int(before.indexOf(name)); };
    {
        QStandardItemModel oldColumns(0, int(before.size()));
        QHeaderView header(Qt::Horizontal);
        header.setModel(&oldColumns);
        header.resizeSection(old("name"), 300);
        header.resizeSection(old("map"), 90);
        header.setSectionHidden(old("map"), true);
        header.moveSection(header.visualIndex(old("players")), 0);
        header.setSortIndicator(old("players"), Qt::DescendingOrder);
        store.setValue("window/header", header.saveState());
        store.setValue("window/headerColumns", before.join(','));
    }
    auto window = OpenWindow();
    QHeaderView* header = window->table()->horizontalHeader();
    std::vector<int> shown;
    for (int visual = 0; visual < header->count(); ++visual)
        shown.push_back(header->logicalIndex(visual));
    EXPECT_EQ(shown, (std::vector<int>{Model::Players, Model::Qtv, Model::Name, Model::Address,
                                       Model::Country, Model::Mode, Model::Map, Model::Status,
                                       Model::Ping, Model::Route, Model::GameDir}));
    EXPECT_EQ(header->sectionSize(Model::Qtv), 95);
    EXPECT_EQ(header->sectionSize(Model::Name), 300);
    EXPECT_EQ(header->sectionSize(Model::Route), 70);
    EXPECT_TRUE(header->isSectionHidden(Model::Map));
    header->showSection(Model::Map);
    EXPECT_EQ(header->sectionSize(Model::Map), 90);
    EXPECT_EQ(window->filterModel()->sortColumn(), Model::Players);
    EXPECT_EQ(window->filterModel()->sortOrder(), Qt::DescendingOrder);
}

// Return joins the top row, which follows the best ping (through a route where one is
// taken), never a proxy, until the player moves; Shift+Return joins as a spectator and
// Ctrl+Return directly.
TEST_F(WindowTest, KeyboardJoinsFiltersAndKeepsFavourites)
{
    auto window = OpenWindow();
    ServerSource* servers = window->source(MainWindow::Masters);
    const auto arrive = [servers](const QList<ServerInfo>& batch) {
        servers->model()->apply(batch);
        emit servers->changed(); // as the refresh hands a batch over
    };
    arrive(SampleServers());
    servers->model()->apply({}, SampleRoutes());
    emit servers->changed();
    EXPECT_TRUE(window->statusBar()->findChild<QLabel*>()->text().startsWith(
        "4 answered, 2 silent, 1 waiting, 17 players; 7 shown"));
    QTableView* table = window->table();
    const std::string proxy = "127.0.0.20:30000"; // kEmpty's route

    // The top row is the fastest by its route, joined through it unless asked to go directly.
    Key(table, Qt::Key_Return);
    EXPECT_EQ(Joined(), ConnectFile(proxy, kEmpty));
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Joined(), ConnectFile(kEmpty));
    Key(table, Qt::Key_C, Qt::ControlModifier); // the current cell's readable text
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Empty One");
    auto* showProxies = window->findChild<QCheckBox*>("showProxies");
    Key(table, Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showProxies->isChecked(); }));
    EXPECT_TRUE(window->filterModel()->server(0).proxy);
    arrive({Up("127.0.0.7:27500", 5, 2, 8)});
    table->setFocus();
    Key(table, Qt::Key_Return);
    EXPECT_EQ(Joined(), ConnectFile("127.0.0.7:27500"));
    Key(table, Qt::Key_Down);
    arrive({Up("127.0.0.8:27500", 2, 2, 8)});
    Key(table, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Joined(), ConnectFile(proxy, kEmpty, '1'));
    EXPECT_EQ(programs.starts, 4);
    EXPECT_EQ(settings.recent().size(), 2);

    Key(table, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(settings.favourites(), (QList<Endpoint>{{"127.0.0.2", 27500}}));
    Key(table, Qt::Key_Home, Qt::ControlModifier); // the proxy, picked: still not joined
    Key(table, Qt::Key_Return);
    EXPECT_EQ(files.writes.size(), 4u);
    EXPECT_FALSE(window->findChild<QPushButton*>("join")->isEnabled());

    Key(table, Qt::Key_F, Qt::ControlModifier);
    QWidget* filter = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(filter));
    QTest::keyClicks(filter, "house");
    EXPECT_EQ(window->filterModel()->rowCount(), 1);
    Key(filter, Qt::Key_Escape);
    EXPECT_EQ(window->filterModel()->rowCount(), 10);
    EXPECT_EQ(QApplication::focusWidget(), table);

    // A server asked by name is joined, and remembered in Recent, by that name.
    Key(table, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(filter, "arena");
    Key(filter, Qt::Key_Return);
    Key(table, Qt::Key_Return);
    EXPECT_EQ(Joined(), ConnectFile(kWatched));
    EXPECT_EQ(settings.recent().front(), (Endpoint{"localhost", 27500}));
    EXPECT_TRUE(messages.errors.isEmpty());
}

// A fresh answer for the selected server (the live scoreboard's) changes its row in place,
// whether the window picked it or the player did: with its ping jumping about it keeps its
// row, and it stays shown when "Hide empty" would hide it, while a refresh places other rows
// around it. A refresh moves the window's pick to the best row; the player's row takes its
// place in the order and the filter once the selection leaves it.
TEST_F(WindowTest, FreshAnswersNeitherMoveNorHideTheSelectedRow)
{
    auto window = OpenWindow();
    ServerSource* servers = window->source(MainWindow::Masters);
    auto* live = window->findChild<LiveScoreboard*>();
    QTableView* table = window->table();
    const ServerFilterModel* view = window->filterModel();
    const auto arrive = [servers](const QList<ServerInfo>& batch) {
        servers->model()->apply(batch);
        emit servers->changed();
    };
    QList<ServerInfo> listed;
    for (int i = 1; i <= 12; ++i)
        listed.append(Up(QStringLiteral("127.0.1.%1:27500").arg(i), 10 * i, 1, 8));
    arrive(listed);
    Key(table, Qt::Key_E, Qt::AltModifier); // Hide empty
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->filter().hideEmpty; }));
    // The pings from the top down, but for the selected row.
    const auto othersInOrder = [&](int selected) {
        std::vector<int> pings;
        for (int row = 0; row < view->rowCount(); ++row)
            if (row != selected)
                pings.push_back(view->index(row, ServerTableModel::Ping).data().toInt());
        return std::is_sorted(pings.cbegin(), pings.cend());
    };
    std::mt19937 random(3);
    for (const bool playersChoice : {false, true}) {
        table->setFocus();
        for (int i = 0; playersChoice && i < 4; ++i)
            Key(table, Qt::Key_Down);
        const int row = table->currentIndex().row();
        ASSERT_EQ(row, playersChoice ? 4 : 0);
        ServerInfo fresh = view->server(row);
        for (int round = 1; round <= 20; ++round) {
            fresh.ping = int(random() % 300);
            fresh.players = round % 4 == 0 ? 0 : 1;
            emit live->answered(fresh);
            if (playersChoice && round % 5 == 0) // a refresh's news of other servers
                arrive({Up(QStringLiteral("127.0.2.%1:27500").arg(round), round * 7, 1, 8),
                        Up("127.0.1.1:27500", int(random() % 300), 1, 8)});
            ASSERT_EQ(table->currentIndex().row(), row) << round;
            EXPECT_EQ(view->server(row).address, fresh.address) << round;
            EXPECT_EQ(view->index(row, ServerTableModel::Ping).data().toInt(), fresh.ping);
            EXPECT_TRUE(othersInOrder(row)) << round;
        }
        ASSERT_EQ(fresh.players, 0); // hidden by "Hide empty" as soon as it is let go
        if (playersChoice)
            Key(table, Qt::Key_Down);
        else
            arrive({Up("127.0.2.99:27500", 500, 1, 8)});
        EXPECT_TRUE(othersInOrder(-1));
        EXPECT_EQ(Addresses(*view), Without(Addresses(*view), fresh.address));
        if (!playersChoice) {
            EXPECT_EQ(table->currentIndex().row(), 0);
        }
    }
}

// A server 200 ms away is 30 ms through a proxy 10 ms away that reports 20 ms to it. Return
// joins through the proxy, Ctrl+Return directly, Join Through (Shift+F10, H) also offers the
// player's own silent proxy; excluding the proxy from the route legs makes the server direct
// at once, and the Exclude Proxy toggle on the proxy's row takes it back. The proxy the
// masters listed is remembered and asked for Favourites as well.
TEST_F(WindowTest, FindsAndJoinsRoutesThroughTheFarmsProxyUnderThePlayersControl)
{
    testing::FarmProcess farm({"--servers", "1", "--delay", "200-200", "--proxies", "1",
                               "--proxy-delay", "10", "--proxy-reports", "20-20"});
    ASSERT_TRUE(farm.ready());
    const std::string server = farm.servers[0].toString().toStdString();
    const std::string proxy = farm.proxies[0].toString().toStdString();
    settings.setMasters(farm.masters);
    settings.addFavourite(farm.servers[0]);
    settings.addProxy({"127.0.0.1", 9}); // where nothing answers
    options.masters.clear();
    options.timeoutMs = 1000;
    auto window = OpenWindow();
    QTableView* table = window->table();
    const auto cell = [&](int row, int column) {
        return window->filterModel()->index(row, column).data().toString();
    };
    // "30 via 1" on an idle machine: pings are never less than the true round trip.
    const QRegularExpression routed("^(\\d+) via 1$");
    const auto routedPing = [&](int row) {
        const QRegularExpressionMatch match = routed.match(cell(row, ServerTableModel::Route));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return routedPing(0) >= 30 && table->currentIndex().isValid(); }, 5000));
    EXPECT_LT(routedPing(0), 200);
    EXPECT_EQ(cell(0, ServerTableModel::Ping).toInt(), routedPing(0));
    Key(table, Qt::Key_Return);
    EXPECT_EQ(Joined(), ConnectFile(proxy, server));
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Joined(), ConnectFile(server));
    Key(table, Qt::Key_F10, Qt::ShiftModifier);
    for (const Qt::Key item : {Qt::Key_H, Qt::Key_2}) {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
        Key(QApplication::activePopupWidget(), item);
    }
    EXPECT_EQ(Joined(), ConnectFile("127.0.0.1:9", server));
    EXPECT_EQ(window->statusBar()->currentMessage().toStdString(),
              "Started Fenmarch: " + server + ", through 127.0.0.1:9 (ping unknown).");
    ASSERT_TRUE(Reactivate(window.get()));

    Key(table, Qt::Key_G, Qt::AltModifier); // the route legs, the first one current
    Key(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, ServerTableModel::Route) == "direct"; }));
    EXPECT_EQ(settings.routeSettings().excluded,
              QList<ServerAddress>{*NumericAddress(QString::fromStdString(proxy))});
    EXPECT_GE(cell(0, ServerTableModel::Ping).toInt(), 200);
    table->setFocus();
    Key(table, Qt::Key_Return);
    EXPECT_EQ(Joined(), ConnectFile(server));
    Key(table, Qt::Key_X, Qt::AltModifier); // Show proxies: the proxy is the top row
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->filterModel()->rowCount() == 2; }));
    Key(table, Qt::Key_Home, Qt::ControlModifier);
    Key(table, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
    Key(QApplication::activePopupWidget(), Qt::Key_X);
    ASSERT_TRUE(Reactivate(window.get()));
    EXPECT_TRUE(settings.routeSettings().excluded.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return routedPing(1) >= 30; }));

    ServerSource* masters = window->source(MainWindow::Masters);
    const auto ended = [masters] { return QTest::qWaitFor([&] { return !masters->isRunning(); }); };
    const QStringList listed{QString::fromStdString(proxy)};
    ASSERT_TRUE(ended());
    EXPECT_EQ(store.value("routes/listedProxies").toStringList(), listed);
    // A refresh stopped while its servers still wait for answers keeps the proxies listed.
    Key(table, Qt::Key_F5);
    ASSERT_TRUE(masters->isRunning());
    masters->stop();
    ASSERT_TRUE(ended());
    masters->model()->apply({Unanswered(farm.servers[0].toString(), ServerStatus::Waiting),
                             Unanswered(farm.proxies[0].toString(), ServerStatus::Waiting)});
    emit masters->changed();
    EXPECT_EQ(store.value("routes/listedProxies").toStringList(), listed);
    window->findChild<QListWidget*>()->setCurrentRow(MainWindow::Favourites);
    EXPECT_TRUE(QTest::qWaitFor([&] { return routedPing(0) >= 30; }, 5000));
    EXPECT_EQ(files.writes.size(), 4u);
}

// The Mode and Status cells show the farm's modes and match states as its servers' rules give
// them, and sort by them in either direction.
TEST_F(WindowTest, ShowsAndSortsTheFarmsModesAndMatchStates)
{
    testing::FarmProcess farm({"--servers", "30", "--seed", "3", "--delay", "5-20"});
    ASSERT_TRUE(farm.ready());
    options.masters = farm.masters;
    options.timeoutMs = 1000;
    auto window = OpenWindow();
    ServerSource* servers = window->source(MainWindow::Masters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return servers->model()->answered() == 30; }, 30000));
    const ServerFilterModel* view = window->filterModel();
    const auto rule = [](const ServerInfo& server, const QString& key) {
        for (const auto& [name, value] : server.info)
            if (name == key)
                return value;
        return QString();
    };
    const QRegularExpression modes("^(duel|2on2|4on4|ffa|ctf|team)$");
    const QRegularExpression states("^(|Standby|Countdown|\\d+ min left)$");
    QSet<QString> seen;
    for (const auto& [column, valid] :
         {std::pair{ServerTableModel::Mode, modes}, std::pair{ServerTableModel::Status, states}}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            window->table()->sortByColumn(column, order);
            QStringList texts;
            for (int row = 0; row < view->rowCount(); ++row) {
                const ServerInfo& server = view->server(row);
                const QString text = view->index(row, column).data().toString();
                EXPECT_TRUE(valid.match(text).hasMatch()) << text.toStdString();
                const QString given = column == ServerTableModel::Status
                                          ? rule(server, "status")
                                          : rule(server, "mode") + rule(server, "ktxmode");
                if (!given.isEmpty()) {
                    EXPECT_EQ(text, given);
                }
                texts.append(text);
                seen.insert(text);
            }
            const int direction = order == Qt::AscendingOrder ? 1 : -1;
            EXPECT_TRUE(std::is_sorted(texts.cbegin(), texts.cend(), [&](auto& a, auto& b) {
                return direction * QString::compare(a, b, Qt::CaseInsensitive) < 0;
            })) << texts.join(", ").toStdString();
        }
    }
    for (const char* text : {"duel", "ffa", "Standby", "Countdown", ""})
        EXPECT_TRUE(seen.contains(text)) << text;
}

// A favourite typed by name (port 27500 unless given), one whose name is not found, and the
// servers in Recent are all rows that Delete takes out of their list.
TEST_F(WindowTest, DeleteTakesAnyRowOutOfFavouritesAndRecent)
{
    settings.addRecent({"127.0.0.2", 27501});
    settings.addRecent({"127.0.0.3", 27500});
    auto window = OpenWindow();
    QTableView* table = window->table();
    auto* lists = window->findChild<QListWidget*>();
    QLineEdit* typed = window->findChild<QLineEdit*>("newFavourite");
    Key(table, Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), typed);
    QTest::keyClicks(typed, "localhost");
    Key(typed, Qt::Key_Return);
    EXPECT_EQ(settings.favourites(), (QList<Endpoint>{{"localhost", 27500}}));

    settings.addFavourite({"nowhere.invalid", 27500});
    lists->setCurrentRow(MainWindow::Favourites); // asks localhost:27500, which is silent
    ServerInfo unresolved = Unanswered("", ServerStatus::Unresolved, kUnresolved.c_str());
    unresolved.problem = "Host not found";
    window->source(MainWindow::Favourites)->model()->apply({unresolved});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->filterModel()->rowCount() == 2; }));
    EXPECT_EQ(Addresses(*window->filterModel()), (std::vector<std::string>{kWatched, kUnresolved}));
    EXPECT_EQ(window->filterModel()->index(1, ServerTableModel::Name).data(), "Host not found");
    window->findChild<QLineEdit*>("filterText")->setText("LOCALHOST");
    for (const QList<Endpoint>& remaining : {QList<Endpoint>{{"nowhere.invalid", 27500}}, {}}) {
        table->setFocus();
        Key(table, Qt::Key_Down);
        Key(table, Qt::Key_Delete);
        EXPECT_EQ(settings.favourites(), remaining);
        EXPECT_EQ(window->filterModel()->rowCount(), 0);
        Key(table, Qt::Key_Escape);
    }

    lists->setCurrentRow(MainWindow::Recent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->filterModel()->rowCount() == 2; }));
    table->setFocus();
    Key(table, Qt::Key_Down);
    Key(table, Qt::Key_Delete);
    EXPECT_EQ(settings.recent(), (QList<Endpoint>{{"127.0.0.3", 27500}}));
    EXPECT_EQ(Addresses(*window->filterModel()), std::vector<std::string>{kTimedOut});
}

// Tab from `first` reaches every control of `top`, a screen reader gets a name for each, and
// no two of its mnemonics (and those of `menus`) share a letter. Returns how many there are.
qsizetype ExpectKeyboardAndNames(QWidget* top, QWidget* first, QStringList texts)
{
    first->setFocus();
    QSet<QWidget*> reached;
    for (QWidget* widget = first; widget && !reached.contains(widget);
         widget = QApplication::focusWidget()) {
        reached.insert(widget);
        QTest::keyClick(widget, Qt::Key_Tab);
    }
    for (QWidget* control : top->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(top) || !control->isEnabled() ||
            !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy())
            continue;
        const std::string name = control->metaObject()->className();
        EXPECT_TRUE(reached.contains(control)) << name;
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name).isEmpty())
            << name;
    }
    for (const QLabel* label : top->findChildren<QLabel*>())
        if (label->buddy())
            texts.append(label->text());
    for (const QAbstractButton* button : top->findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (const QGroupBox* box : top->findChildren<QGroupBox*>())
        texts.append(box->title());
    QSet<QChar> letters;
    for (const QString& text : texts) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0)
            continue;
        EXPECT_FALSE(letters.contains(text[amp + 1].toLower())) << text.toStdString();
        letters.insert(text[amp + 1].toLower());
    }
    return letters.size();
}

TEST_F(WindowTest, EveryControlIsReachableNamedAndHasItsOwnMnemonic)
{
    auto window = OpenWindow();
    QStringList menus;
    QStringList helpEntries;
    for (const QAction* menu : window->menuBar()->actions()) {
        menus.append(menu->text());
        if (menu->text() == "Help")
            for (const QAction* entry : menu->menu()->actions())
                helpEntries.append(entry->text());
    }
    EXPECT_EQ(helpEntries, QStringList{"About Fenmarch Servers"});
    EXPECT_GE(ExpectKeyboardAndNames(window.get(), window->table(), menus), 14);
    window.reset();
    PreferencesDialog dialog(settings, chooser);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_GE(ExpectKeyboardAndNames(&dialog, dialog.findChild<QLineEdit*>("newMaster"), {}), 13);
}

TEST_F(WindowTest, PreferencesAreStoredOnOkOnly)
{
    chooser.answer = "/games/quake";
    settings.addProxy({"10.0.0.9", 30000});
    settings.setProxyExcluded({0x0A000001, 30000}, true);
    for (const bool ok : {false, true}) {
        PreferencesDialog dialog(settings, chooser);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // Friends by keyboard alone: Return adds a name (once in any letter case), Delete in
        // the list takes out the one selected.
        Key(&dialog, Qt::Key_W, Qt::AltModifier);
        for (const char* name : {"reed", " heron ", "REED"}) {
            QTest::keyClicks(QApplication::focusWidget(), name);
            Key(QApplication::focusWidget(), Qt::Key_Return);
        }
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Delete})
            Key(QApplication::focusWidget(), key);
        // Routes: a proxy refused, one added with the usual port, the old one removed, the
        // excluded one included again, one more proxy per route and a millisecond more.
        auto* newProxy = dialog.findChild<QLineEdit*>("newProxy");
        for (const char* proxy : {"not a proxy!", "10.0.0.2"}) {
            QTest::keyClicks(newProxy, proxy);
            QTest::keyClick(newProxy, Qt::Key_Return);
        }
        QTest::keyClick(dialog.findChild<QListWidget*>("proxies"), Qt::Key_Home);
        for (const char* button : {"removeProxy", "includeAgain"})
            dialog.findChild<QPushButton*>(button)->click();
        for (const char* box : {"maxProxies", "threshold"})
            QTest::keyClick(dialog.findChild<QWidget*>(box), Qt::Key_Up);
        auto* newMaster = dialog.findChild<QLineEdit*>("newMaster");
        QTest::keyClicks(newMaster, "127.0.0.1:27001");
        QTest::keyClick(newMaster, Qt::Key_Return); // adds the master, does not press OK
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>("browse")->click();
        // Beside the game: no join into the running game, friends asked for every 6 minutes.
        for (const char* box : {"joinRunningGame", "friendsCheck"})
            dialog.findChild<QAbstractButton*>(box)->click();
        QTest::keyClick(dialog.findChild<QWidget*>("friendsCheckMinutes"), Qt::Key_Up);
        for (const char* field : {"name", "team"}) // refused: \ $ ; " and past 31 or 15 bytes
            QTest::keyClicks(dialog.findChild<QLineEdit*>(field), "G\\o$r;m\"" + QString(40, 'x'));
        ok ? dialog.accept() : dialog.reject();
    }
    const QList<Endpoint> added{{"127.0.0.1", 27001}};
    EXPECT_EQ(settings.masters(), BrowserSettings::defaultMasters() + added);
    EXPECT_EQ(settings.gameDir(), "/games/quake");
    EXPECT_EQ(settings.playerName(), "Gorm" + QString(27, 'x'));
    EXPECT_EQ(settings.team(), "Gorm" + QString(11, 'x'));
    EXPECT_EQ(settings.friends(), QStringList{"heron"});
    EXPECT_EQ(settings.proxies(), (QList<Endpoint>{{"10.0.0.2", 30000}}));
    EXPECT_EQ(settings.routeSettings(), (RouteSettings{3, 11, {}}));
    EXPECT_FALSE(settings.joinRunningGame());
    EXPECT_TRUE(settings.friendsCheck());
    EXPECT_EQ(settings.friendsCheckMinutes(), 6);
}

// The preferences file keeps what the player chose and nothing else. A file of an earlier
// version, which stored every default, loses those the dialog shows when OK is pressed
// without a change, and the others when the window closes (forgetDefaults()); a value set
// and then set back to its default leaves no key.
TEST(Preferences, TheFileKeepsOnlyWhatThePlayerChose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("servers.ini");
    const auto bytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nfavourites=@Invalid()\nfriends=reed\ngameDir=\nmasters=master."
                   "quakeworld.nu:27000, master.quakeservers.net:27000, qwmaster.fodquake.net:"
                   "27000\nplayerName=\nspectator=false\nteam=\ntimeoutMs=1000\n\n[routes]\n"
                   "excludedProxies=@Invalid()\nlistedProxies=127.0.0.1:30000\nmaxProxies=2\n"
                   "thresholdMs=10\n");
    }
    QSettings store(path, QSettings::IniFormat);
    BrowserSettings settings(store);
    const QByteArray chosen =
        "[General]\nfriends=reed\n\n[routes]\nlistedProxies=127.0.0.1:30000\n";
    const std::pair<std::function<void()>, QByteArray> steps[] = {
        {[&] {
             testing::FixedChooser chooser;
             PreferencesDialog(settings, chooser).accept();
         },
         "[General]\nfavourites=@Invalid()\nfriends=reed\n\n[routes]\nexcludedProxies=@Invalid()\n"
         "listedProxies=127.0.0.1:30000\n"},
        {[&] { settings.forgetDefaults(); }, chosen},
        {[&] {
             settings.setTimeoutMs(2000);
             settings.setSpectator(true);
             settings.setMasters({});
         },
         "[General]\nfriends=reed\nmasters=@Invalid()\nspectator=true\ntimeoutMs=2000\n\n[routes]\n"
         "listedProxies=127.0.0.1:30000\n"},
        {[&] {
             settings.setTimeoutMs(kDefaultTimeoutMs);
             settings.setSpectator(false);
             settings.setMasters(BrowserSettings::defaultMasters());
         },
         chosen},
    };
    for (const auto& [step, expected] : steps) {
        step();
        store.sync();
        EXPECT_EQ(bytes().toStdString(), expected.toStdString());
    }
}

// The Friends list gathers the servers where a friend plays or watches from the other lists
// without a refresh of its own, each once as its latest news has it, and marks them and the
// friends in the players pane for the eye and for screen readers.
TEST_F(WindowTest, FriendsListGathersTheOtherListsNews)
{
    settings.setFriends({"gorm", "Heron"});
    settings.addFavourite({"127.0.0.1", 9});
    auto window = OpenWindow();
    auto* lists = window->findChild<QListWidget*>();
    lists->setCurrentRow(MainWindow::Favourites); // asks 127.0.0.1:9, which is silent
    ServerSource* servers = window->source(MainWindow::Masters);
    ServerSource* favourites = window->source(MainWindow::Favourites);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !servers->isRunning() && !favourites->isRunning(); }));
    servers->model()->apply(SampleServers());
    PlayerInfo heron;
    heron.name = "HERON";
    heron.spectator = true;
    ServerInfo again = SampleServers()[2]; // Gorm's server, a friend watching now
    again.playerList.append(heron);
    ServerInfo other = Up("127.0.0.6:27500", 30, 0, 8);
    other.playerList = {heron};
    const ServerAddress otherAddress{0x7F000006, 27500}, proxy{0x7F000014, 30000};
    favourites->model()->apply({again, other}, // its route comes along into Friends
                               {{otherAddress, 30, {otherAddress, {proxy}, {3, 9}, 12}, true}});

    lists->setCurrentRow(MainWindow::Friends);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->filterModel()->rowCount() == 2; }));
    EXPECT_EQ(Addresses(*window->filterModel()),
              (std::vector<std::string>{kPlayer, "127.0.0.6:27500"}));
    EXPECT_EQ(window->filterModel()->index(1, ServerTableModel::Route).data(), "12 via 1");
    const QString here = "Friends here: Gorm (playing), HERON (watching)";
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(window->table())
                                     ->tableInterface()
                                     ->cellAt(0, ServerTableModel::Name);
    EXPECT_EQ(cell->text(QAccessible::Description), here);
    const QModelIndex name = window->filterModel()->index(0, ServerTableModel::Name);
    EXPECT_EQ(name.data(Qt::ToolTipRole), "Duel Hall\n" + here);
    EXPECT_FALSE(name.data(Qt::DecorationRole).isNull());
    EXPECT_FALSE(window->source(MainWindow::Recent)->everRefreshed());
    EXPECT_TRUE(QRegularExpression("^2 servers where friends play or watch, from Servers at "
                                   "\\d\\d:\\d\\d and Favourites at \\d\\d:\\d\\d")
                    .match(window->statusBar()->findChild<QLabel*>()->text())
                    .hasMatch())
        << window->statusBar()->findChild<QLabel*>()->text().toStdString();
    auto* players = window->findChild<QTreeWidget*>("players");
    ASSERT_EQ(players->topLevelItemCount(), 2);
    EXPECT_EQ(players->topLevelItem(0)->data(0, Qt::AccessibleDescriptionRole), "Friend, playing");
    EXPECT_EQ(players->topLevelItem(1)->data(0, Qt::AccessibleDescriptionRole), "Friend, watching");

    // Out of Favourites, Gorm's server is as the masters' list has it.
    lists->setCurrentRow(MainWindow::Favourites);
    window->table()->setFocus();
    Key(window->table(), Qt::Key_Delete);
    lists->setCurrentRow(MainWindow::Friends);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window->filterModel()
                   ->index(0, ServerTableModel::Name)
                   .data(Qt::AccessibleDescriptionRole) == "Friends here: Gorm (playing)";
    }));
    // A server that answers without a friend leaves the list.
    other.playerList.clear();
    favourites->model()->apply({other});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Addresses(*window->filterModel()) == std::vector<std::string>{kPlayer}; }));
}

} // namespace
} // namespace fenmarch
