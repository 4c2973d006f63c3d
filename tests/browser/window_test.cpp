#include "dialog_fakes.h"

#include "browser/browser_dialogs.h"
#include "browser/join_flow.h"
#include "browser/main_window.h"
#include "browser/preferences_dialog.h"
#include "browser/server_filter_model.h"
#include "browser/server_source.h"
#include "browser/server_table_model.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "servers/browser_settings.h"
#include "servers/join.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace fenmarch {
namespace {

using testing::TempDir;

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

ServerInfo Unanswered(const QString& address, ServerStatus status)
{
    ServerInfo s;
    s.address = address;
    s.status = status;
    return s;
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

QList<ServerInfo> SampleServers()
{
    ServerInfo withPlayer = Up("127.0.0.10:27500", 9, 1, 8, "Duel Hall", "aerowalk");
    PlayerInfo player;
    player.name = "Gorm";
    withPlayer.playerList.append(player);
    return {Up("127.0.0.2:27500", 100, 0, 16, "Empty One", "e1m2"),
            Unanswered("127.0.0.3:27500", ServerStatus::Timeout), withPlayer,
            Unanswered("127.0.0.9:27500", ServerStatus::Waiting),
            Up("127.0.0.2:27501", 10, 16, 16, "Full House", "dm6")};
}

// The sample servers in a table, seen through the filter and sort model.
class SampleView : public ::testing::Test {
protected:
    SampleView()
    {
        table.apply(SampleServers());
        view.setServerModel(&table);
    }
    ServerTableModel table;
    ServerFilterModel view;
};

TEST_F(SampleView, SortsEveryColumnByItsValueWithUnansweredServersLast)
{
    // Unanswered servers have no players: only the answered ones have an order there.
    const std::tuple<int, Qt::SortOrder, std::vector<std::string>> cases[] = {
        {ServerTableModel::Ping,
         Qt::AscendingOrder,
         {"127.0.0.10:27500", "127.0.0.2:27501", "127.0.0.2:27500", "127.0.0.9:27500",
          "127.0.0.3:27500"}},
        {ServerTableModel::Address,
         Qt::AscendingOrder,
         {"127.0.0.2:27500", "127.0.0.2:27501", "127.0.0.3:27500", "127.0.0.9:27500",
          "127.0.0.10:27500"}},
        {ServerTableModel::Players,
         Qt::DescendingOrder,
         {"127.0.0.2:27501", "127.0.0.10:27500", "127.0.0.2:27500"}},
    };
    for (const auto& [column, order, expected] : cases) {
        view.sort(column, order);
        EXPECT_EQ(Addresses(view, static_cast<int>(expected.size())), expected) << column;
    }
    EXPECT_EQ(table.index(4, ServerTableModel::Players).data().toString(), "16/16");
    EXPECT_EQ(table.answered(), 3);
    EXPECT_EQ(table.players(), 17);
}

TEST(ServerTable, ABatchUpdatesKnownServersAndNeverRepeatsOne)
{
    ServerTableModel table;
    table.apply({Unanswered("127.0.0.1:27500", ServerStatus::Waiting)});
    table.apply({Up("127.0.0.1:27500", 20, 1, 8), Up("127.0.0.2:27500", 30, 0, 8),
                 Unanswered("127.0.0.2:27500", ServerStatus::Timeout)});
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.server(0).ping, 20);
    EXPECT_EQ(table.server(1).status, ServerStatus::Timeout);
    table.remove("127.0.0.1:27500");
    EXPECT_EQ(table.rowOf("127.0.0.2:27500"), 0);
}

TEST_F(SampleView, HidesWhatTheFilterBarExcludes)
{
    view.sort(ServerTableModel::Address, Qt::AscendingOrder);
    const std::pair<ServerFilter, std::vector<std::string>> cases[] = {
        {{"gORM"}, {"127.0.0.10:27500"}},
        {{"E1M"}, {"127.0.0.2:27500"}},
        {{"0.0.2:"}, {"127.0.0.2:27500", "127.0.0.2:27501"}},
        {{"", true}, {"127.0.0.2:27501", "127.0.0.10:27500"}},
        {{"", false, true},
         {"127.0.0.2:27500", "127.0.0.3:27500", "127.0.0.9:27500", "127.0.0.10:27500"}},
        {{"", false, false, 10}, {"127.0.0.2:27501", "127.0.0.10:27500"}},
        {{"house", true, true}, {}},
    };
    for (const auto& [filter, expected] : cases) {
        view.setFilter(filter);
        EXPECT_EQ(Addresses(view), expected) << filter.text.toStdString();
    }
}

class NoFiles final : public FileReplacer {
public:
    bool Replace(const std::string& path, std::string_view bytes, std::string*) override
    {
        writes.emplace_back(path, bytes);
        return true;
    }
    std::vector<std::pair<std::string, std::string>> writes;
};

class NoPrograms final : public ProgramRunner {
public:
    bool Start(const std::string&, const std::vector<std::string>&, const std::string&,
               std::string*) override
    {
        ++starts;
        return true;
    }
    int starts = 0;
};

// The real window offscreen, over a game directory and preferences of its own; the options
// point the refresh at a loopback port where nothing answers.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() { std::filesystem::create_directories(m_game / "id1"); }

    std::unique_ptr<MainWindow> OpenWindow()
    {
        auto window = std::make_unique<MainWindow>(m_settings, m_options, m_flow, m_chooser);
        window->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(widget, key, modifiers);
    }

    TempDir m_prefsDir;
    TempDir m_game;
    QSettings m_store{QString::fromStdString((m_prefsDir / "servers.ini").string()),
                      QSettings::IniFormat};
    BrowserSettings m_settings{m_store};
    BrowserOptions m_options{
        false, {{"127.0.0.1", 9}}, {}, 200, false, QString::fromStdString(m_game.path().string()),
        {}};
    NoFiles m_files;
    NoPrograms m_programs;
    ServerJoiner m_joiner{m_files, m_programs, "/opt/fenmarch"};
    testing::RecordingMessages m_messages;
    testing::FixedChooser m_chooser;
    JoinFlow m_flow{m_settings, m_options.gameDir, m_joiner, m_messages, m_chooser};
};

// The options of the run are used but never stored; the window's own state is.
TEST_F(WindowTest, RemembersItsStateButNotTheRunsOptions)
{
    {
        auto window = OpenWindow();
        EXPECT_EQ(QApplication::focusWidget(), window->table());
        window->table()->sortByColumn(ServerTableModel::Map, Qt::DescendingOrder);
        window->findChild<QLineEdit*>()->setText("dm");
        window->close();
    }
    EXPECT_EQ(m_settings.masters(), BrowserSettings::defaultMasters());
    EXPECT_EQ(m_settings.gameDir(), QString());
    EXPECT_EQ(m_settings.timeoutMs(), kDefaultTimeoutMs);

    auto window = OpenWindow();
    EXPECT_EQ(window->filterModel()->sortColumn(), ServerTableModel::Map);
    EXPECT_EQ(window->filterModel()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(window->filterModel()->filter().text, "dm");
}

TEST_F(WindowTest, KeyboardJoinsFiltersAndKeepsFavourites)
{
    auto window = OpenWindow();
    window->source(MainWindow::Masters)->model()->apply(SampleServers());
    QTableView* table = window->table();
    window->table()->setCurrentIndex(window->filterModel()->index(0, 0));

    Key(table, Qt::Key_Return); // the lowest ping first
    ASSERT_EQ(m_files.writes.size(), 1u);
    EXPECT_EQ(
        m_files.writes[0].second,
        "spectator \"0\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr \"\"\r\nconnect 127.0.0.10:27500\r\n");
    Key(table, Qt::Key_Down);
    Key(table, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(m_files.writes.size(), 2u);
    EXPECT_EQ(
        m_files.writes[1].second,
        "spectator \"1\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr \"\"\r\nconnect 127.0.0.2:27501\r\n");
    EXPECT_EQ(m_programs.starts, 2);
    EXPECT_EQ(m_settings.recent().size(), 2);

    Key(table, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(m_settings.favourites(), (QList<Endpoint>{{"127.0.0.2", 27501}}));

    Key(table, Qt::Key_F, Qt::ControlModifier);
    QWidget* filter = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(filter));
    QTest::keyClicks(filter, "house");
    EXPECT_EQ(window->filterModel()->rowCount(), 1);
    Key(filter, Qt::Key_Escape);
    EXPECT_EQ(window->filterModel()->rowCount(), 5);
    EXPECT_EQ(QApplication::focusWidget(), table);

    window->findChild<QListWidget*>()->setCurrentRow(MainWindow::Favourites);
    window->source(MainWindow::Favourites)->model()->apply({Up("127.0.0.2:27501", 10, 16, 16)});
    table->setCurrentIndex(window->filterModel()->index(0, 0));
    table->setFocus();
    Key(table, Qt::Key_Delete);
    EXPECT_EQ(m_settings.favourites(), QList<Endpoint>());
    EXPECT_EQ(window->filterModel()->rowCount(), 0);
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(WindowTest, PreferencesAreStoredOnOkOnly)
{
    m_chooser.answer = "/games/quake";
    for (const bool ok : {false, true}) {
        PreferencesDialog dialog(m_settings, m_chooser);
        dialog.show();
        auto* newMaster = dialog.findChild<QLineEdit*>("newMaster");
        QTest::keyClicks(newMaster, "127.0.0.1:27001");
        QTest::keyClick(newMaster, Qt::Key_Return); // adds the master, does not press OK
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>("browse")->click();
        for (const char* field : {"name", "team"}) // refused: \ $ ; " and past 31 or 15 bytes
            QTest::keyClicks(dialog.findChild<QLineEdit*>(field), "G\\o$r;m\"" + QString(40, 'x'));
        ok ? dialog.accept() : dialog.reject();
    }
    const QList<Endpoint> added{{"127.0.0.1", 27001}};
    EXPECT_EQ(m_settings.masters(), BrowserSettings::defaultMasters() + added);
    EXPECT_EQ(m_settings.gameDir(), "/games/quake");
    EXPECT_EQ(m_settings.playerName(), "Gorm" + QString(27, 'x'));
    EXPECT_EQ(m_settings.team(), "Gorm" + QString(11, 'x'));
}

} // namespace
} // namespace fenmarch
