#include "window_on_farm.h"

#include "browser/server_filter_model.h"
#include "browser/server_table_model.h"
#include "servers/farm_process.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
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

} // namespace
} // namespace fenmarch
