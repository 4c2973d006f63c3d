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
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace fenmarch {
namespace {

// While 5,000 stand-in servers answer, the real window shows them as they come and keeps
// answering input: a 5 ms probe timer is never held up for long. Updating and re-sorting the
// table per reply instead of per batch holds it up for seconds.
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

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    probe.start();
    window.open();
    ServerSource* source = window.source(MainWindow::Masters);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !source->isRunning(); }, 30000));
    const qint64 total = clock.elapsed();

    std::printf("5000 servers: %d rows, %d answered in %lld ms; longest event-loop stall "
                "%lld ms\n",
                source->model()->rowCount(), source->model()->answered(),
                static_cast<long long>(total), static_cast<long long>(longest));
    EXPECT_EQ(source->model()->rowCount(), 5000);
    EXPECT_GT(source->model()->answered(), 4500);
#ifndef FENMARCH_UNTIMED
    EXPECT_LT(longest, 250);
#endif
}

} // namespace
} // namespace fenmarch
