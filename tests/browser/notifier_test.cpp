#include "notification_stand_in.h"

#include "browser/desktop_notifier.h"

#include <QTest>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using namespace std::chrono_literals;
using testing::PrivateSessionBus;
using testing::StandInNotifications;

// Upper bound for every wait, far above the notifier timeouts (1 s, 100 ms), so a notifier that
// never reports fails the test instead of hanging it.
constexpr int kHangGuardMs = 30000;

// Servers name themselves; their names reach the body.
const Notice kHeron{"heron", "reed is playing", "on <b>Heronry & Open</b>: duel dm6 1/2"};
const Notice kEgret{"egret", "egret is playing", "on Egret Pond: ffa e1m2 5/16"};

// Every test stops in SetUp when the private daemon did not start, printing its reason.
class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_bus.address().isEmpty()) << m_bus.error().toStdString();
    }

    // A notifier of its own, with what it reports.
    struct Watched {
        // The lambdas capture this, so a Watched must stay where it was built.
        explicit Watched(QDBusConnection bus, std::chrono::milliseconds timeout = 1s)
            : notifier(bus, timeout)
        {
            QObject::connect(&notifier, &Notifier::activated,
                             [this](const QString& tag) { activated.append(tag); });
            QObject::connect(&notifier, &Notifier::notShown,
                             [this](const Notice& notice) { notShown.append(notice.tag); });
        }
        DesktopNotifier notifier;
        QStringList activated;
        QStringList notShown;
    };

    PrivateSessionBus m_bus;
};

TEST_F(DesktopNotifierTest, ShowsNoticesAsTheServiceAllows)
{
    // The third case advertises body-markup, so the server-given body arrives with <, > and &
    // escaped: "<b>" becomes "&lt;b&gt;".
    const QString escaped = "on &lt;b&gt;Heronry &amp; Open&lt;/b&gt;: duel dm6 1/2";
    struct Case {
        QStringList capabilities;
        QStringList actions;
        QString body;
    };
    const Case cases[] = {
        {{"body"}, {}, kHeron.body},
        {{"body", "actions"}, {"default", "Show"}, kHeron.body},
        {{"actions", "body", "body-markup", "body-hyperlinks"}, {"default", "Show"}, escaped},
    };
    // One service serves every case; its records are reset per case. A new Watched per case makes
    // each notifier ask for capabilities anew.
    StandInNotifications service(m_bus.connect());
    for (const Case& c : cases) {
        const std::string what = c.capabilities.join(' ').toStdString();
        service.capabilities = c.capabilities;
        service.capabilityQuestions = 0;
        service.notified.clear();
        Watched watched(m_bus.connect());

        watched.notifier.notify(kHeron);
        watched.notifier.notify(kEgret);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 2; }, kHangGuardMs))
            << what;
        // Two notices, yet one question: the notifier keeps the capabilities it was given.
        EXPECT_EQ(service.capabilityQuestions, 1) << what;
        const StandInNotifications::Notified& first = service.notified[0];
        EXPECT_EQ(first.appName, "Fenmarch Servers");
        EXPECT_EQ(first.replacesId, 0u);
        EXPECT_EQ(first.icon, "org.example.Fenmarch.Servers");
        EXPECT_EQ(first.summary, kHeron.summary);
        EXPECT_EQ(first.body, c.body) << what;
        EXPECT_EQ(first.actions, c.actions) << what;
        EXPECT_EQ(first.hints,
                  (QVariantMap{{"desktop-entry", QString("org.example.Fenmarch.Servers")}}));
        EXPECT_EQ(first.timeout, -1);
        EXPECT_EQ(service.notified[1].summary, kEgret.summary);
        EXPECT_TRUE(watched.notShown.isEmpty()) << what;
    }
}

TEST_F(DesktopNotifierTest, ReportsTheDefaultActionOfItsOwnShownNoticesOnly)
{
    StandInNotifications service(m_bus.connect());
    service.capabilities = {"body", "actions"};
    Watched watched(m_bus.connect());
    watched.notifier.notify(kHeron);
    watched.notifier.notify(kEgret);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 2; }, kHangGuardMs));
    // Ids follow the order of Notify calls, so heron is 101 and egret 102.
    const uint heron = StandInNotifications::IdOf(0), egret = StandInNotifications::IdOf(1);
    // The replies with these ids went out before the signals below, and arrive before them.
    service.invoke(999, "default"); // another program's notice
    service.invoke(heron, "reply");
    service.close(heron);
    service.invoke(heron, "default"); // closed already
    service.invoke(egret, "default");
    // Signals arrive in the order sent, so once egret's activation is seen, the earlier
    // invocations have been handled. The result ["egret"] shows that the notifier ignored a
    // foreign id, a non-default action and a closed notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched.activated.isEmpty(); }, kHangGuardMs));
    EXPECT_EQ(watched.activated, QStringList{"egret"});
}

TEST_F(DesktopNotifierTest, ReportsNoticesNotShownWhenNoServiceAnswersInTime)
{
    struct Case {
        const char* what;
        bool service;
        bool answersCapabilities;
        bool answersNotices;
        bool connected;
        int notices; // the stand-in saw
    };
    const Case cases[] = {
        {"no service on the bus", false, true, true, true, 0},
        {"a service that never answers", true, false, false, true, 0},
        {"a service that shows nothing", true, true, false, true, 2},
        {"no bus at all", false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        std::optional<StandInNotifications> service;
        if (c.service) {
            service.emplace(m_bus.connect());
            service->answersCapabilities = c.answersCapabilities;
            service->answersNotices = c.answersNotices;
        }
        // A 100 ms timeout keeps each case short. The last case uses a bus path that does not
        // exist, so the connection never connects.
        Watched watched(c.connected
                            ? m_bus.connect()
                            : QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus"),
                        100ms);

        watched.notifier.notify(kHeron);
        watched.notifier.notify(kEgret);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.notShown.size() == 2; }, kHangGuardMs))
            << c.what;
        EXPECT_EQ(watched.notShown, (QStringList{"heron", "egret"})) << c.what;
        if (service) {
            // A service that never answers is still asked once.
            EXPECT_EQ(service->capabilityQuestions, 1) << c.what;
            EXPECT_EQ(service->notified.size(), c.notices) << c.what;
        }
    }
}

TEST_F(DesktopNotifierTest, FindsAServiceThatStartsLater)
{
    Watched watched(m_bus.connect());
    watched.notifier.notify(kHeron);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watched.notShown.isEmpty(); }, kHangGuardMs));

    StandInNotifications service(m_bus.connect());
    // After the first notice was reported not shown, the notifier looks for the service again, so
    // this notice reaches the service started meanwhile.
    watched.notifier.notify(kEgret);
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.notified.size() == 1; }, kHangGuardMs));
    EXPECT_EQ(service.notified[0].summary, kEgret.summary);
    EXPECT_EQ(watched.notShown, QStringList{"heron"});
}

} // namespace
} // namespace fenmarch
