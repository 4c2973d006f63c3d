#include "browser/friends.h"
#include "servers/server_info.h"

#include <gtest/gtest.h>

#include <tuple>

namespace fenmarch {
namespace {

PlayerInfo Client(const QString& name, bool spectator = false, bool bot = false)
{
    PlayerInfo client;
    client.name = name;
    client.rawName = name.toLatin1();
    client.spectator = spectator;
    client.bot = bot;
    return client;
}

// A client is a friend when its readable name is a friend's name in any letter case, whatever
// the bytes of its colours; a spectator watches; bots and a proxy's clients never count.
TEST(FriendList, MatchesReadableNamesOfPlayersAndSpectatorsOnly)
{
    const FriendList friends({"Reed", "heron", "[ServeMe]", "coot"});
    PlayerInfo coloured = Client("heron");
    coloured.rawName = "\xE8\xE5\xF2\xEF\xEE"; // "heron" in the game's second colour
    const std::tuple<PlayerInfo, bool, QList<FriendSighting>> cases[] = {
        {Client("REED"), false, {{"REED", false}}},
        {coloured, false, {{"heron", false}}},
        {Client("Heron", true), false, {{"Heron", true}}},
        {Client("[ServeMe]", false, true), false, {}},
        {Client("coot"), true, {}}, // passing through a proxy
        {Client("reed2"), false, {}},
        {Client("[reed]"), false, {}},
    };
    for (const auto& [client, proxy, expected] : cases) {
        ServerInfo server;
        server.proxy = proxy;
        server.playerList = {client};
        EXPECT_EQ(friends.on(server), expected) << client.name.toStdString();
    }
    ServerInfo server;
    server.playerList = {Client("reed"), Client("wader"), Client("HERON", true)};
    EXPECT_EQ(FriendsHereText(friends.on(server)),
              "Friends here: reed (playing), HERON (watching)");
    EXPECT_TRUE(FriendList().on(server).isEmpty());

    // Viewers of the server's QTV streams watch on QTV, each named once; a relay has none.
    QtvStream final{1, "Final", "Final", "3@127.0.0.1:28000", 2, {{"Coot", "Coot"}, {"wader", ""}}};
    QtvStream replay{2, "Replay", "Replay", "", 1, {{"COOT", "COOT"}, {"reed", "reed"}}};
    server.playerList = {Client("reed")};
    server.streams = {final, replay};
    EXPECT_EQ(friends.on(server),
              (QList<FriendSighting>{{"reed", false}, {"Coot", true, true}, {"reed", true, true}}));
    EXPECT_EQ(FriendsHereText(friends.on(server)),
              "Friends here: reed (playing), Coot (watching on QTV), reed (watching on QTV)");
    server.relay = true;
    EXPECT_TRUE(friends.on(server).isEmpty());
}

} // namespace
} // namespace fenmarch
