#include "window_on_farm.h"

#include "browser/friends_source.h"
#include "browser/full_server_prompt.h"
#include "browser/server_filter_model.h"
#include "browser/server_table_model.h"
#include "servers/farm_process.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// The window on a farm whose first servers carry QTV streams and whose masters list one QTV
// relay of each kind.
class QtvWindowTest : public ::testing::Test, protected testing::WindowParts {
protected:
    QtvWindowTest() : WindowParts({}, 1000) { options.masters = farm.masters; }

    std::unique_ptr<MainWindow> OpenWindow()
    {
        auto window = std::make_unique<MainWindow>(settings, options, flow, chooser);
        window->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ServerSource* servers = window->source(MainWindow::Masters);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !servers->isRunning(); }, 20000));
        return window;
    }

    static QString StatusText(MainWindow& window)
    {
        return window.statusBar()->findChild<QLabel*>()->text();
    }

    // The farm's server or relay of `kind`, or a server without streams for "plain".
    Endpoint Farm(const QString& kind) const
    {
        for (const QList<testing::FarmServer>* list : {&farm.streamServers, &farm.relays})
            for (const testing::FarmServer& server : *list)
                if (server.behaviour == kind)
                    return server.endpoint;
        for (const Endpoint& server : farm.servers)
            if (std::none_of(farm.streamServers.cbegin(), farm.streamServers.cend(),
                             [&](const testing::FarmServer& s) { return s.endpoint == server; }))
                return server;
        return {};
    }

    // Makes the row of `server` current; false when it is not shown.
    static bool Select(MainWindow& window, const Endpoint& server)
    {
        const ServerFilterModel* view = window.filterModel();
        for (int row = 0; row < view->rowCount(); ++row) {
            if (view->server(row).address == server.toString()) {
                window.table()->setCurrentIndex(view->index(row, 0));
                return true;
            }
        }
        return false;
    }

    void ShowRelays(MainWindow& window) const
    {
        QTest::keyClick(window.table(), Qt::Key_X, Qt::AltModifier);
        const int rows = static_cast<int>(farm.servers.size() + farm.relays.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.filterModel()->rowCount() == rows; }));
    }

    // The entries of the Watch Stream menu, as it fills itself when it opens.
    static QStringList StreamChoices(MainWindow& window)
    {
        auto* menu = window.findChild<QMenu*>(QStringLiteral("watchStream"));
        emit menu->aboutToShow();
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (action->isEnabled())
                texts.append(action->text());
        return texts;
    }

    // The file a Watch of stream `source` on the farm's first relay writes, with no player
    // name or team in the preferences.
    std::string WatchFile(const QString& source) const
    {
        return "spectator \"0\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr \"\"\r\nqtvplay " +
               (source + "@" + farm.relays.front().endpoint.toString()).toStdString() + "\r\n";
    }

    testing::FarmProcess farm{{"--servers", "6", "--qtv", "--delay", "20-40"}};
};

// Relays answer before the servers but are hidden, uncounted and never the top row until the
// player shows them with the proxies; even then Join leaves them alone.
TEST_F(QtvWindowTest, RelaysAreHiddenUncountedAndNeverJoined)
{
    ASSERT_TRUE(farm.ready());
    const int relays = static_cast<int>(farm.relays.size());
    auto window = OpenWindow();
    const ServerFilterModel* view = window->filterModel();
    QTableView* table = window->table();
    EXPECT_EQ(view->rowCount(), 6);
    EXPECT_EQ(view->serverModel()->counts().relays, relays);
    EXPECT_TRUE(StatusText(*window).startsWith("6 answered, 0 silent, "))
        << StatusText(*window).toStdString();
    EXPECT_FALSE(StatusText(*window).contains("relay"));

    QTest::keyClick(table, Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->rowCount() == 6 + relays; }));
    EXPECT_TRUE(StatusText(*window).contains(QStringLiteral(", %1 relays, ").arg(relays)));
    EXPECT_FALSE(view->server(table->currentIndex().row()).relay);
    int relayRows = 0;
    for (int row = 0; row < view->rowCount(); ++row) {
        if (!view->server(row).relay)
            continue;
        ++relayRows;
        EXPECT_EQ(view->index(row, ServerTableModel::Players).data().toString(), "");
        table->setCurrentIndex(view->index(row, 0));
        EXPECT_FALSE(window->findChild<QPushButton*>("join")->isEnabled());
        QTest::keyClick(table, Qt::Key_Return);
    }
    EXPECT_EQ(relayRows, relays);
    EXPECT_TRUE(files.writes.empty());
    EXPECT_EQ(programs.starts, 0);
}

// Watch on QTV (button, Ctrl+T and the Server menu) is enabled when the selected server or
// relay has a stream with an address; Watch Stream lists each such stream. A relay's streams
// come from the relay itself, with a line when it wants a password, has none or misbehaves.
TEST_F(QtvWindowTest, WatchFollowsTheSelectionAndRelaysListTheirOwnStreams)
{
    ASSERT_TRUE(farm.ready());
    auto window = OpenWindow();
    ShowRelays(*window);
    auto* watch = window->findChild<QPushButton*>("watch");
    auto* streams = window->findChild<QTreeWidget*>("streams");
    auto* note = window->findChild<QLabel*>("streamsNote");
    const QString relay = farm.relays.front().endpoint.toString();
    const auto At = [this](const QString& kind) { return Farm(kind).toString(); };
    struct Case {
        QString kind;
        QStringList choices; // Watch Stream's entries, Watch enabled when there are any
        QStringList rows;    // the streams pane: each stream's title, address and viewers
        QString note;        // what the pane says under them
    };
    const Case cases[] = {
        {"watched",
         {"&1  Heronry Final: reed vs heron (3@" + relay + ")",
          "&2  Saltmarsh Practice (7@" + relay + ")"},
         {"Heronry Final: reed vs heron|3@" + relay + "|3", "Saltmarsh Practice|7@" + relay + "|0"},
         ""},
        {"no-address", {}, {"Lowfield Open|no address|2"}, ""},
        {"silent-viewers",
         {"&1  Mireside Duel (5@" + relay + ")"},
         {"Mireside Duel|5@" + relay + "|1"},
         ""},
        {"plain", {}, {}, "No QTV stream carries this server's game."},
        {"listed",
         {"&1  Heronry Final: reed vs heron (1@" + relay + ")",
          "&2  Saltmarsh Practice (12@" + relay + ")", "&3  Lowfield Cup (3@" + relay + ")"},
         {"Heronry Final: reed vs heron|1@" + relay + "|", "Saltmarsh Practice|12@" + relay + "|",
          "Lowfield Cup|3@" + relay + "|"},
         ""},
        {"none", {}, {}, "Streams: none. The relay carries no stream now."},
        {"password", {}, {}, "The relay wants a password: it lists no streams without one."},
        // Relays that misbehave: what they sent before the deadline, the size limit or their
        // close is listed, and the pane says why the list is short.
        {"slow", {}, {}, "The relay's list ended early: no whole answer within 3 s"},
        {"closes",
         {"&1  Early (1@" + At("closes") + ")"},
         {"Early|1@" + At("closes") + "|"},
         "The relay's list ended early: the relay closed the connection before its list ended"},
        {"junk",
         {"&1  a zero byte (4@" + At("junk") + ")",
          "&2  Junk \"quoted\" _h (5@" + At("junk") + ")"},
         {"a zero byte|4@" + At("junk") + "|", "Junk \"quoted\" _h|5@" + At("junk") + "|"},
         "The relay's list ended early: the answer passed 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        ASSERT_TRUE(Select(*window, Farm(c.kind)));
        // A relay answers over TCP after a moment: the pane says it is asking until then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !note->text().startsWith("Asking"); }, 5000));
        QStringList rows;
        for (int i = 0; i < streams->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = streams->topLevelItem(i);
            rows.append(item->text(0) + '|' + item->text(1) + '|' + item->text(2));
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(note->isVisibleTo(window.get()) ? note->text() : QString(), c.note);
        EXPECT_EQ(StreamChoices(*window), c.choices);
        EXPECT_EQ(watch->isEnabled(), !c.choices.isEmpty());
        EXPECT_EQ(streams->accessibleDescription(), c.note);
    }
    // The watched stream's viewers are listed under it by name, as qtvusers gave them.
    ASSERT_TRUE(Select(*window, Farm("watched")));
    ASSERT_EQ(streams->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(streams->topLevelItem(0)->child(2)->text(0), "snipe");
    EXPECT_TRUE(files.writes.empty());
}

// Ctrl+T watches the newest stream and Watch Stream the one picked: the file holds the player
// lines, no proxy, and qtvplay in place of connect; the launcher starts; Recent keeps the game
// server watched, or the relay whose stream it was.
TEST_F(QtvWindowTest, WatchWritesQtvplayAndKeepsTheServerOrRelayInRecent)
{
    ASSERT_TRUE(farm.ready());
    auto window = OpenWindow();
    ShowRelays(*window);
    const struct {
        QString kind;
        int choice; // -1: Ctrl+T, else Watch Stream's entry
        QString source;
    } cases[] = {{"watched", -1, "3"},
                 {"watched", 1, "7"},
                 {"silent-viewers", -1, "5"},
                 {"listed", 1, "12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const Endpoint watched = Farm(c.kind);
        ASSERT_TRUE(Select(*window, watched));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !StreamChoices(*window).isEmpty(); }, 5000));
        const size_t before = files.writes.size();
        if (c.choice < 0)
            QTest::keyClick(window->table(), Qt::Key_T, Qt::ControlModifier);
        else
            window->findChild<QMenu*>(QStringLiteral("watchStream"))
                ->actions()[c.choice]
                ->trigger();
        ASSERT_EQ(files.writes.size(), before + 1);
        EXPECT_TRUE(QString::fromStdString(files.writes.back().first).endsWith("id1/GameSpy.cfg"));
        EXPECT_EQ(files.writes.back().second, WatchFile(c.source));
        EXPECT_EQ(programs.starts, static_cast<int>(before) + 1);
        EXPECT_EQ(settings.recent().value(0), watched);
        EXPECT_TRUE(window->statusBar()->currentMessage().contains("watch on QTV"));
    }
}

// A join a full server has no room for opens one prompt, beside the window, that offers the
// server's stream when it has one with an address, and Cancel; nothing is joined.
TEST_F(QtvWindowTest, AFullServerOffersItsStreamInstead)
{
    ASSERT_TRUE(farm.ready());
    auto window = OpenWindow();
    const struct {
        QString kind;
        bool spectator;
        bool offersWatch;
    } cases[] = {{"watched", false, true},
                 {"watched", true, true},
                 {"no-address", false, false},
                 {"plain", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const Endpoint server = Farm(c.kind);
        ServerSource* source = window->source(MainWindow::Masters);
        ServerInfo full = source->model()->server(source->model()->rowOf(server.toString()));
        full.maxPlayers = full.players = 8;
        full.maxSpectators = full.spectators = 2;
        full.bots = 0;
        source->model()->apply({full});
        ASSERT_TRUE(Select(*window, server));
        // The table's keys work once the window is active again after the last prompt.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const size_t before = files.writes.size();
        QTest::keyClick(window->table(), Qt::Key_Return,
                        c.spectator ? Qt::ShiftModifier : Qt::NoModifier);
        auto* prompt = window->findChild<FullServerPrompt*>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_FALSE(prompt->isModal());
        EXPECT_EQ(prompt->text().contains("spectator"), c.spectator);
        EXPECT_EQ(files.writes.size(), before);
        EXPECT_EQ(prompt->choice("watch") != nullptr, c.offersWatch);
        prompt->choice(c.offersWatch ? "watch" : "cancel")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<FullServerPrompt*>(); }));
        ASSERT_EQ(files.writes.size(), before + (c.offersWatch ? 1 : 0));
        if (c.offersWatch) {
            EXPECT_EQ(files.writes.back().second, WatchFile("3"));
        }
    }
}

// A friend among a stream's viewers is watching on QTV: the row is marked and says so, the
// Friends list has the server, and the streams pane marks the viewer. A server that never
// says who watches marks nobody as watching on QTV. (The farm's viewers play elsewhere too.)
TEST_F(QtvWindowTest, AFriendAmongTheViewersIsWatchingOnQtv)
{
    ASSERT_TRUE(farm.ready());
    settings.setFriends({"SNIPE", "dunlin"});
    auto window = OpenWindow();
    ASSERT_TRUE(Select(*window, Farm("watched")));
    const QModelIndex name = window->table()->currentIndex().siblingAtColumn(0);
    EXPECT_TRUE(
        name.data(Qt::AccessibleDescriptionRole).toString().contains("snipe (watching on QTV)"));
    EXPECT_TRUE(name.data(Qt::ToolTipRole).toString().contains("snipe (watching on QTV)"));
    EXPECT_FALSE(name.data(Qt::DecorationRole).isNull());
    const QTreeWidgetItem* snipe =
        window->findChild<QTreeWidget*>("streams")->topLevelItem(0)->child(2);
    EXPECT_EQ(snipe->toolTip(0), "Friend, watching on QTV");
    EXPECT_FALSE(snipe->icon(0).isNull());
    const ServerTableModel* friends = window->friendsSource()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return friends->rowOf(Farm("watched").toString()) >= 0; }));

    ASSERT_TRUE(Select(*window, Farm("silent-viewers")));
    EXPECT_FALSE(window->table()
                     ->currentIndex()
                     .siblingAtColumn(0)
                     .data(Qt::AccessibleDescriptionRole)
                     .toString()
                     .contains("on QTV"));
}

} // namespace
} // namespace fenmarch
