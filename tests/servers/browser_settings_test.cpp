/*
 * Tests BrowserSettings, which reads and writes the browser's preferences through the QSettings
 * store it is given. It falls back to defaults where nothing valid is stored. Each test gets its
 * own INI file in a temporary directory, so opening a second QSettings on the same file shows what
 * was actually persisted.
 */
#include "servers/browser_settings.h"
#include "servers/server_query.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::TempDir;

Endpoint Server(int n)
{
    return {QStringLiteral("10.0.0.%1").arg(n), 27500};
}

// Preferences in a file of the case's own.
class BrowserSettingsTest : public ::testing::Test {
protected:
    TempDir m_dir;
    const QString m_file = QString::fromStdString((m_dir / "servers.ini").string());
    // Declared after m_file, so the store is built from the finished path.
    QSettings m_store{m_file, QSettings::IniFormat};
};

TEST_F(BrowserSettingsTest, KeepsEveryValueAcrossStores)
{
    {
        BrowserSettings settings(m_store);
        // A fresh store yields the defaults.
        EXPECT_EQ(settings.masters(), BrowserSettings::defaultMasters());
        EXPECT_EQ(settings.timeoutMs(), kDefaultTimeoutMs);
        EXPECT_EQ(settings.routeSettings(), RouteSettings());
        settings.setMaxRouteProxies(0);
        settings.setRouteThresholdMs(25);
        for (int n : {3, 4, 3})
            settings.setProxyExcluded({0x0A000000u + n, 30000}, true);
        settings.setProxyExcluded({0x0A000004, 30000}, false);
        settings.addProxy({"proxy.example.org", 30000});
        settings.addProxy({"10.0.0.3", 30001});
        settings.setMasters({{"127.0.0.1", 27001}});
        settings.setTimeoutMs(250);
        settings.setGameDir("/games/q");
        settings.setPlayerName("p\xC3\xA9");
        settings.setTeam("red");
        settings.setSpectator(true);
        settings.setFriends({"reed"}); // one name is stored as a plain string
        settings.addFavourite(Server(1));
        settings.addFavourite(Server(2));
        // Adding Server(1) a second time keeps a single copy in its first place.
        settings.addFavourite(Server(1));
        // Flushes to the file before the block ends, so the new QSettings below reads what was
        // written.
        m_store.sync();
    }
    QSettings store(m_file, QSettings::IniFormat);
    BrowserSettings settings(store);
    EXPECT_EQ(settings.masters(), (QList<Endpoint>{{"127.0.0.1", 27001}}));
    EXPECT_EQ(settings.timeoutMs(), 250);
    EXPECT_EQ(settings.gameDir(), "/games/q");
    EXPECT_EQ(settings.playerName(), "p\xC3\xA9");
    EXPECT_EQ(settings.team(), "red");
    EXPECT_TRUE(settings.spectator());
    EXPECT_EQ(settings.friends(), QStringList{"reed"});
    EXPECT_EQ(settings.favourites(), (QList<Endpoint>{Server(1), Server(2)}));
    // Route settings come back as at most 0 proxies, a 25 ms threshold and the one excluded proxy.
    EXPECT_EQ(settings.routeSettings(), (RouteSettings{0, 25, {{0x0A000003, 30000}}}));
    settings.removeProxy({"proxy.example.org", 30000});
    EXPECT_EQ(settings.proxies(), (QList<Endpoint>{{"10.0.0.3", 30001}}));
    settings.removeFavourite(Server(1));
    EXPECT_EQ(settings.favourites(), (QList<Endpoint>{Server(2)}));

    // An empty master list is the player's choice, not a reason to fall back to the defaults.
    settings.setMasters({});
    EXPECT_TRUE(settings.masters().isEmpty());
}

TEST_F(BrowserSettingsTest, RecentIsNewestFirstWithoutRepeatsAtMostTwentyAndRemovable)
{
    BrowserSettings settings(m_store);
    for (int n = 1; n <= 25; ++n)
        settings.addRecent(Server(n));
    // Server(10) is already among the newest twenty (25 down to 6), so it moves to the front
    // instead of pushing 6 out.
    settings.addRecent(Server(10));
    const QList<Endpoint> recent = settings.recent();
    ASSERT_EQ(recent.size(), kRecentServers);
    EXPECT_EQ(recent[0], Server(10));
    EXPECT_EQ(recent[1], Server(25));
    EXPECT_EQ(recent.count(Server(10)), 1);
    EXPECT_EQ(recent.back(), Server(6)); // 10 moved to the front, so 6 is still in
    settings.removeRecent(Server(25));
    // Removal closes the gap and keeps the order of the rest.
    EXPECT_EQ(settings.recent(), recent.mid(0, 1) + recent.mid(2));
}

TEST_F(BrowserSettingsTest, SkipsHandEditedEntriesThatAreNotAddresses)
{
    // Raw values are written straight into the store, as if edited by hand.
    m_store.setValue("favourites", QStringList{"10.0.0.1", "bad host", "10.0.0.1:27500", "x:0"});
    m_store.setValue("friends", QStringList{" reed", "", "Heron", "REED "});
    m_store.setValue("timeoutMs", "-3");
    m_store.setValue("routes/maxProxies", kMaxRouteProxies + 1);
    m_store.setValue("routes/thresholdMs", "x");
    m_store.setValue("routes/excludedProxies", QStringList{"proxy.example.org", "10.0.0.9"});
    BrowserSettings settings(m_store);
    EXPECT_EQ(settings.favourites(), (QList<Endpoint>{Server(1)}));
    // Names are trimmed and empty ones dropped, and a name repeated in another case keeps its
    // first spelling.
    EXPECT_EQ(settings.friends(), (QStringList{"reed", "Heron"}));
    EXPECT_EQ(settings.timeoutMs(), kDefaultTimeoutMs);
    // The invalid route values fall back to 2 and 10, and only the numeric proxy address survives,
    // given port 30000.
    EXPECT_EQ(settings.routeSettings(), (RouteSettings{2, 10, {{0x0A000009, 30000}}}));
}

} // namespace
} // namespace fenmarch
