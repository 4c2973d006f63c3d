#include "notification_stand_in.h"
#include "window_on_farm.h"

#include "browser/desktop_notifier.h"
#include "browser/friends.h"
#include "browser/friends_source.h"
#include "browser/friends_watch.h"
#include "browser/full_server_prompt.h"
#include "browser/notifier.h"
#include "browser/server_actions.h"
#include "browser/server_filter_model.h"
#include "browser/slot_wait_bar.h"
#include "browser/slot_wait_flow.h"
#include "servers/farm_process.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace fenmarch {
namespace {

using namespace std::chrono_literals;

constexpr int kHangGuardMs = 30000;

// Records the notices instead of showing them; the player activates one with activate().
class RecordingNotifier final : public Notifier {
public:
    void notify(const Notice& notice) override { notices.append(notice); }
    void activate(const QString& tag) { emit activated(tag); }
    QList<Notice> notices;
};

// Nothing is selected: the waits below are begun directly.
class NoSelection final : public ServerSelection {
    const ServerInfo* selectedServer() const override { return nullptr; }
    const ServerRoute* selectedRoute() const override { return nullptr; }
    const ServerSource* routeSource() const override { return nullptr; }
    OwnList selectedList() const override { return OwnList::None; }
};

// A window with a wait for a slot, whose joins write nothing and start nothing but are
// recorded (testing::WindowParts), and a farm whose full server's player leaves after
// `leaveSeconds`.
struct WaitOnFarm : testing::WindowParts {
    WaitOnFarm(int leaveSeconds, SlotWaitTimes times)
        : WindowParts({}), farm({"--servers", "0", "--delay", "5-20", "--leaving-player",
                                 QString::number(leaveSeconds)}),
          waiting(actions, messages, notifier, &window, times)
    {
        window.setCentralWidget(focus);
        // Escape has a use of its own in the window, as Clear Filter has.
        escape->setShortcut(Qt::Key_Escape);
        window.addAction(escape);
        window.show();
        focus->setFocus();
    }
    // The full server, as the player asked to join it: as a player, through a proxy.
    JoinRequest request() const
    {
        const Endpoint full = farm.fullServers.value(0);
        const ServerAddress proxy{0x7F000001, 9};
        return {full, full.toString(), false, {*NumericAddress(full), {proxy}, {5, 5}, 10}};
    }
    ServerInfo lastSeen() const
    {
        ServerInfo server;
        server.address = farm.fullServers.value(0).toString();
        server.name = "Heronry Full House";
        return server;
    }
    QString status() const { return window.statusBar()->currentMessage(); }

    testing::FarmProcess farm;
    QMainWindow window;
    QLineEdit* focus = new QLineEdit(&window);
    QAction* escape = new QAction("Clear", &window);
    NoSelection selection;
    ServerActions actions{settings, flow, selection, &window};
    RecordingNotifier notifier;
    SlotWaitFlow waiting;
};

// A full server whose player leaves: the wait shows its state, then joins exactly as asked
// (the route, as a player), raises the window and says so in a notice.
TEST(SlotWait, JoinsAsAskedTheMomentASlotIsFree)
{
    WaitOnFarm wait(1, {250ms, 10s, 60s});
    ASSERT_TRUE(wait.farm.ready());
    QObject::connect(&wait.waiting, &SlotWaitFlow::statusMessage, &wait.window,
                     [&](const QString& text) { wait.window.statusBar()->showMessage(text); });
    QObject::connect(&wait.actions, &ServerActions::statusMessage, &wait.window,
                     [&](const QString& text) { wait.window.statusBar()->showMessage(text); });
    const QString full = wait.farm.fullServers.value(0).toString();
    auto* text = wait.waiting.bar()->findChild<QLabel*>("slotWaitText");

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(wait.waiting.begin(wait.request(), wait.lastSeen()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return wait.waiting.wait()->server().players == 2; }, kHangGuardMs));
    EXPECT_TRUE(wait.waiting.bar()->isVisible());
    EXPECT_TRUE(text->text().startsWith("Waiting for a slot on Heronry Full House: 2/2, asked "))
        << text->text().toStdString();
    EXPECT_EQ(text->accessibleName(), text->text());
    EXPECT_TRUE(wait.files.writes.empty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !wait.files.writes.empty(); }, kHangGuardMs));
    const qint64 joinedMs = clock.elapsed();
    std::printf("The join went ahead %lld ms after the wait began (the farm's player leaves "
                "1 s after the farm starts).\n",
                static_cast<long long>(joinedMs));
    EXPECT_FALSE(wait.waiting.wait()->isWaiting());
    EXPECT_FALSE(wait.waiting.bar()->isVisible());
    ASSERT_EQ(wait.files.writes.size(), 1u);
    EXPECT_EQ(wait.files.writes[0].second,
              "spectator \"0\"\r\nsetinfo prx \"" + full.toStdString() +
                  "\"\r\ncl_proxyaddr \"\"\r\nconnect 127.0.0.1:9\r\n");
    EXPECT_EQ(wait.programs.starts, 1);
    EXPECT_EQ(wait.settings.recent().value(0), wait.request().server);
    EXPECT_EQ(wait.status(), "Started Fenmarch: " + full + ", through 127.0.0.1:9 (10 ms).");
    ASSERT_EQ(wait.notifier.notices.size(), 1);
    EXPECT_EQ(wait.notifier.notices[0].summary, "A slot came free on Heronry Full House");
    EXPECT_EQ(wait.notifier.notices[0].body, "Joined as a player: started Fenmarch.");
}

// A wait ends without a join when the player cancels it (Escape in the window, before any
// other use of that key, or Cancel Wait), when the server falls silent, or when it has lasted
// too long, each with its notice. A new wait replaces the one running only when the player
// agrees.
TEST(SlotWait, EndsWithANoticeWhenCancelledSilentOrTooLong)
{
    struct Case {
        const char* what;
        SlotWaitTimes times;
        std::function<void(WaitOnFarm&)> act;
        QString status;
        bool notice;
    };
    const QString cancelled = "Stopped waiting for a slot on Heronry Full House.";
    const Case cases[] = {
        {"Escape",
         {250ms, 10s, 60s},
         [](WaitOnFarm& wait) {
             ASSERT_TRUE(QTest::qWaitForWindowActive(&wait.window));
             QTest::keyClick(wait.focus, Qt::Key_Escape);
         },
         cancelled,
         false},
        {"Cancel Wait",
         {250ms, 10s, 60s},
         [](WaitOnFarm& wait) { wait.waiting.bar()->cancelButton()->click(); },
         cancelled,
         false},
        {"silent server",
         {250ms, 1s, 60s},
         [](WaitOnFarm& wait) { wait.farm.stop(); },
         "Heronry Full House has not answered for 1 s: stopped waiting for a slot.",
         true},
        {"too long",
         {250ms, 10s, 1s},
         [](WaitOnFarm&) {},
         "No slot came free on Heronry Full House in 1 s: stopped waiting.",
         true},
    };
    for (const Case& c : cases) {
        WaitOnFarm wait(600, c.times);
        ASSERT_TRUE(wait.farm.ready()) << c.what;
        QSignalSpy escapes(wait.escape, &QAction::triggered);
        QSignalSpy ended(wait.waiting.wait(), &SlotWait::ended);
        QSignalSpy status(&wait.waiting, &SlotWaitFlow::statusMessage);
        ASSERT_TRUE(wait.waiting.begin(wait.request(), wait.lastSeen())) << c.what;
        ASSERT_TRUE(QTest::qWaitFor([&] { return wait.waiting.wait()->server().players == 2; },
                                    kHangGuardMs))
            << c.what;

        // Another wait only when the player agrees; no new one begins meanwhile.
        wait.messages.answer = false;
        EXPECT_FALSE(wait.waiting.begin(wait.request(), wait.lastSeen())) << c.what;
        EXPECT_EQ(wait.messages.questions.value(0),
                  "You are waiting for a slot on Heronry Full House. Wait for Heronry Full House "
                  "instead?");
        EXPECT_TRUE(wait.waiting.wait()->isWaiting()) << c.what;

        c.act(wait);
        ASSERT_TRUE(!ended.isEmpty() || ended.wait(kHangGuardMs)) << c.what;
        EXPECT_FALSE(wait.waiting.wait()->isWaiting()) << c.what;
        ASSERT_FALSE(status.isEmpty()) << c.what;
        EXPECT_EQ(status.last().at(0).toString(), c.status) << c.what;
        EXPECT_EQ(wait.notifier.notices.size(), c.notice ? 1 : 0) << c.what;
        EXPECT_TRUE(escapes.isEmpty()) << c.what;
        EXPECT_TRUE(wait.files.writes.empty()) << c.what;
    }
}

// In the window, a join on the full server opens its prompt, whose default button, Wait, waits; the
// status bar shows the wait, and Escape in the window stops it, leaving the filter alone.
TEST(SlotWait, TheFullServersPromptWaitsUntilEscape)
{
    testing::FarmProcess farm({"--servers", "1", "--delay", "5-20", "--leaving-player", "600"});
    ASSERT_TRUE(farm.ready());
    testing::WindowOnFarm onFarm(farm.masters, 300);
    MainWindow& window = onFarm.window;
    window.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ServerSource* source = window.source(MainWindow::Masters);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->model()->answered() == 2; }, kHangGuardMs));
    const QString full = farm.fullServers.value(0).toString();
    const ServerFilterModel* view = window.filterModel();
    for (int row = 0; row < view->rowCount(); ++row) {
        if (view->server(row).address == full)
            window.table()->selectionModel()->setCurrentIndex(view->index(row, 0),
                                                              QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    }
    window.findChild<QLineEdit*>("filterText")->setText("Heronry");
    window.table()->setFocus();
    QTest::keyClick(window.table(), Qt::Key_Return);
    auto* prompt = window.findChild<FullServerPrompt*>();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->defaultButton(), prompt->choice("wait"));
    QSignalSpy chosen(window.findChild<ServerActions*>(), &ServerActions::waitChosen);
    prompt->defaultButton()->click();
    EXPECT_EQ(chosen.size(), 1);

    auto* bar = window.findChild<SlotWaitBar*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, kHangGuardMs));
    auto* text = bar->findChild<QLabel*>("slotWaitText");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->text().contains("2/2"); }, kHangGuardMs));
    EXPECT_TRUE(text->text().startsWith("Waiting for a slot on Heronry Full House: 2/2, asked"))
        << text->text().toStdString();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.table(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(window.statusBar()->currentMessage(),
              "Stopped waiting for a slot on Heronry Full House.");
    EXPECT_EQ(window.findChild<QLineEdit*>("filterText")->text(), "Heronry");
    EXPECT_TRUE(onFarm.files.writes.empty());
}

// Friends who appear on a server between two runs of the background check make one notice
// for them all, recorded by a stand-in notification service; a friend already seen makes
// none. Activating the notice names the server. The Friends list gathers what the check found.
TEST(FriendsWatch, OneNoticeForTheFriendsWhoAppearedSinceTheLastRun)
{
    testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << bus.error().toStdString();
    testing::StandInNotifications service(bus.connect());
    service.capabilities = {"body", "actions"};
    DesktopNotifier notifier(bus.connect());
    QStringList activated;
    QObject::connect(&notifier, &Notifier::activated,
                     [&](const QString& tag) { activated.append(tag); });

    // At first the masters list the servers of one farm; from the second run on, those of a
    // second farm too, where reed and hoern play on a full server.
    testing::FarmProcess quiet({"--servers", "2", "--seed", "3"});
    testing::FarmProcess busy({"--servers", "0", "--leaving-player", "600"});
    ASSERT_TRUE(quiet.ready() && busy.ready());
    int runs = 0;
    const auto request = [&] {
        ServerQuery::Request asked;
        asked.masters = quiet.masters;
        if (runs++ > 0)
            asked.masters += busy.masters;
        asked.timeoutMs = 500;
        return asked;
    };
    FriendList friends({"REED", "hoern", "egret"});
    FriendsSource shown(friends);
    FriendsWatch watch(friends, shown, notifier, request);
    shown.addSource("the friends check", watch.source());
    QSignalSpy finished(&watch, &FriendsWatch::runFinished);
    watch.setInterval(50ms);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.notified.isEmpty(); }, kHangGuardMs));
    const int runsToNotice = finished.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() >= runsToNotice + 2; }, kHangGuardMs));
    ASSERT_EQ(service.notified.size(), 1);
    const testing::StandInNotifications::Notified& notice = service.notified[0];
    std::printf("Notified: summary \"%s\", body \"%s\"\n", qPrintable(notice.summary),
                qPrintable(notice.body));
    EXPECT_EQ(runsToNotice, 2);
    EXPECT_EQ(notice.summary, "3 friends are on servers");
    EXPECT_EQ(notice.body, "reed is playing on Heronry Full House: duel dm6 2/2\n"
                           "hoern is playing on Heronry Full House: duel dm6 2/2\n"
                           "egret is spectating on Heronry Full House: duel dm6 2/2");
    EXPECT_EQ(notice.actions, (QStringList{"default", "Show"}));

    service.invoke(testing::StandInNotifications::IdOf(0), "default");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activated.isEmpty(); }, kHangGuardMs));
    const QString full = busy.fullServers.value(0).toString();
    EXPECT_EQ(activated, QStringList{full});
    EXPECT_GE(shown.model()->rowOf(full), 0);
}

// Activating a notice about a server brings the window up with that server selected in Friends.
TEST(FriendsWatch, ActivatingTheNoticeSelectsItsServerInFriends)
{
    testing::FarmProcess farm({"--servers", "2", "--delay", "5-20", "--leaving-player", "600"});
    ASSERT_TRUE(farm.ready());
    testing::WindowParts parts(farm.masters, 300);
    parts.settings.setFriends({"hoern"});
    RecordingNotifier notifier;
    MainWindow window(parts.settings, parts.options, parts.flow, parts.chooser, &notifier);
    window.open();
    const QString full = farm.fullServers.value(0).toString();
    const ServerTableModel* friends = window.friendsSource()->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return friends->rowOf(full) >= 0; }, kHangGuardMs));
    window.showMinimized();
    notifier.activate(full);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.filterModel()->serverModel(), friends);
    EXPECT_EQ(window.filterModel()->server(window.table()->currentIndex().row()).address, full);
}

} // namespace
} // namespace fenmarch
