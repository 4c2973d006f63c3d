#include "window_on_farm.h"

#include "browser/live_scoreboard.h"
#include "browser/server_filter_model.h"
#include "servers/farm_process.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// The selected server is asked again while it stays selected: a player who joins it shows in
// the players pane, and Space asks at once, while the selection and the players pane's order
// stay as the player left them. A server that stops answering keeps its last scoreboard, with
// a note. Nothing is asked while the window is minimised.
TEST(LiveScoreboard, ShowsAPlayerWhoJoinsTheSelectedServer)
{
    constexpr int kJoinMs = 3000;
    testing::FarmProcess farm({"--servers", "3", "--seed", "5", "--delay", "5-20",
                               "--joining-player", QString::number(kJoinMs / 1000)});
    ASSERT_TRUE(farm.ready());
    testing::WindowOnFarm onFarm(farm.masters, 300);
    MainWindow& window = onFarm.window;
    window.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ServerSource* source = window.source(MainWindow::Masters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->model()->answered() == 3; }));

    QTableView* table = window.table();
    const ServerFilterModel* view = window.filterModel();
    // The player's own choice, not the top row, found by its address wherever the order has
    // put it.
    const auto select = [&](const Endpoint& server) {
        for (int row = 0; row < view->rowCount(); ++row) {
            if (view->server(row).address == server.toString())
                table->selectionModel()->setCurrentIndex(view->index(row, 0),
                                                         QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        }
        return view->server(table->currentIndex().row()).address == server.toString();
    };
    const auto selected = [&] { return view->server(table->currentIndex().row()); };
    ASSERT_TRUE(select(farm.servers[1]));
    auto* players = window.findChild<QTreeWidget*>("players");
    players->sortByColumn(2, Qt::AscendingOrder); // by time on the server
    const auto latecomerShown = [&] {
        return !players->findItems("latecomer", Qt::MatchExactly).isEmpty();
    };
    EXPECT_FALSE(latecomerShown());
    ASSERT_TRUE(QTest::qWaitFor(latecomerShown, kJoinMs + 4 * LiveScoreboard::kIntervalMs));
    EXPECT_EQ(selected().address, farm.servers[1].toString());
    EXPECT_EQ(selected().players, players->topLevelItemCount() - selected().spectators);
    EXPECT_EQ(players->sortColumn(), 2);

    QSignalSpy answers(window.findChild<LiveScoreboard*>(), &LiveScoreboard::answered);
    ASSERT_TRUE(select(farm.servers[2]));
    ASSERT_FALSE(latecomerShown()); // as the refresh found the server
    ASSERT_TRUE(answers.wait(4 * LiveScoreboard::kIntervalMs));
    EXPECT_TRUE(latecomerShown());
    // Space asks at once: its answer comes before the interval would have asked again.
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answers.count() == 2; }, LiveScoreboard::kIntervalMs * 4 / 5));
    EXPECT_EQ(selected().address, farm.servers[2].toString());

    // Nothing is asked while the window is minimised.
    farm.stop();
    const auto* note = window.findChild<QLabel*>("note");
    const auto silenceNoted = [&] {
        return note->isVisibleTo(&window) && note->text().startsWith("No answer since ");
    };
    window.showMinimized();
    for (QAction* action : window.findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(Qt::Key_Space))
            action->trigger();
    QTest::qWait(1000);
    EXPECT_FALSE(silenceNoted());
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor(silenceNoted));
    EXPECT_TRUE(latecomerShown());
}

} // namespace
} // namespace fenmarch
