#include "window_on_farm.h"

#include "servers/farm_process.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace fenmarch {
namespace {

// While 5,000 stand-in servers answer, the real window shows them as they come. The pings are
// timed on the query's own thread: none is below the delay the farm gives its server, and
// every server that answered has its route. The longest stall of a 1 ms probe timer is printed;
// scripts/benchmark-window.sh holds it to its target beside an idle event loop's.
TEST(WindowResponsiveness, FillsFromFiveThousandServers)
{
    testing::FarmProcess farm(
        {"--servers", "5000", "--seed", "11", "--delay", "5-150", "--silent-percent", "5"});
    ASSERT_TRUE(farm.ready());
    testing::WindowOnFarm onFarm(farm.masters);
    MainWindow& window = onFarm.window;
    window.show(); // drawn once before the refresh: the start-up is not what is measured
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);

    testing::StallProbe probe;
    probe.start();
    window.open();
    ServerSource* source = window.source(MainWindow::Masters);
    testing::WaitForRefresh(source, 30000);
    EXPECT_FALSE(source->isRunning());
    const qint64 total = probe.elapsedNs() / 1'000'000;
    const qint64 longest = probe.longestNs() / 1'000'000;

    std::printf("5000 servers: %d rows, %d answered in %lld ms; longest event-loop stall "
                "%lld ms\n",
                source->model()->rowCount(), source->model()->answered(),
                static_cast<long long>(total), static_cast<long long>(longest));
    const ServerTableModel* model = source->model();
    EXPECT_EQ(model->rowCount(), 5000);
    EXPECT_GT(model->answered(), 4500);
    for (const testing::FarmServer& server : farm.serverDetails) {
        const int row = model->rowOf(server.endpoint.toString());
        if (row >= 0 && model->server(row).status == ServerStatus::Up) {
            EXPECT_GE(model->server(row).ping, server.delayMs) << row;
            EXPECT_NE(model->route(row), nullptr) << row; // at least the direct one
        }
    }
}

} // namespace
} // namespace fenmarch
