#include "dialog_fakes.h"

#include "browser/browser_dialogs.h"
#include "browser/join_flow.h"
#include "browser/main_window.h"
#include "browser/server_source.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "servers/browser_settings.h"
#include "servers/farm_process.h"
#include "servers/join.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace fenmarch {
namespace {

// While 5,000 stand-in servers answer, the real window shows them as they come and keeps
// answering input: a 1 ms probe timer is never held up for long (scripts/benchmark-window.sh
// measures the same on a quiet machine, where the target is 16 ms; here other tests may run
// beside it). The pings are timed on the query's own thread: none is below the delay the farm
// gives its server.
TEST(WindowResponsiveness, FillsFromFiveThousandServersWithoutLongStalls)
{
    testing::FarmProcess farm(
        {"--servers", "5000", "--seed", "11", "--delay", "5-150", "--silent-percent", "5"});
    ASSERT_TRUE(farm.ready());
    testing::TempDir dir;
    QSettings store(QString::fromStdString((dir / "servers.ini").string()), QSettings::IniFormat);
    BrowserSettings settings(store);
    BrowserOptions options;
    options.masters = farm.masters;
    AtomicFileReplacer files;
    DetachedProgramRunner programs;
    const ServerJoiner joiner(files, programs, "/nonexistent/fenmarch");
    testing::RecordingMessages messages;
    testing::FixedChooser chooser;
    JoinFlow flow(settings, {}, joiner, messages, chooser);
    MainWindow window(settings, options, flow, chooser);
    window.show(); // drawn once before the refresh: the start-up is not what is measured
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    window.open();
    ServerSource* source = window.source(MainWindow::Masters);
    // A plain event loop: QTest::qWaitFor sleeps between its checks, which the probe would
    // count as stalls.
    QEventLoop filled;
    QObject::connect(source, &ServerSource::changed, &filled, [&] {
        if (!source->isRunning())
            filled.quit();
    });
    QTimer::singleShot(30000, &filled, &QEventLoop::quit);
    filled.exec();
    EXPECT_FALSE(source->isRunning());
    const qint64 total = clock.elapsed();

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
        }
    }
#ifndef FENMARCH_UNTIMED
    EXPECT_LT(longest, 100);
#endif
}

} // namespace
} // namespace fenmarch
