#include "servers/server_replies.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

QByteArray Entry(quint32 ip, quint16 port)
{
    const char bytes[6] = {char(ip >> 24), char(ip >> 16),  char(ip >> 8),
                           char(ip),       char(port >> 8), char(port)};
    return QByteArray(bytes, 6);
}

const QByteArray kList = QByteArray("\xFF\xFF\xFF\xFF"
                                    "d\n");

TEST(ParseMasterReply, KeepsServerEntriesAndDropsTheRest)
{
    struct Case {
        const char* what;
        QByteArray datagram;
        std::optional<QList<ServerAddress>> expected;
        bool fromLoopback = false;
    };
    const QByteArray loopback = kList + Entry(0x7EFFFFFF, 1) + Entry(0x7F000001, 1) +
                                Entry(0x7FFFFFFE, 2) + Entry(0x80000001, 1);
    const Case cases[] = {
        {"two entries", kList + Entry(0xC0000205, 27500) + Entry(0x0A000001, 1),
         QList<ServerAddress>{{0xC0000205, 27500}, {0x0A000001, 1}}},
        {"loopback from a remote master", loopback,
         QList<ServerAddress>{{0x7EFFFFFF, 1}, {0x80000001, 1}}},
        {"loopback from a master on loopback", loopback,
         QList<ServerAddress>{{0x7EFFFFFF, 1}, {0x7F000001, 1}, {0x7FFFFFFE, 2}, {0x80000001, 1}},
         true},
        {"empty list", kList, QList<ServerAddress>{}},
        {"cut-off entry", kList + Entry(0x0A000001, 27500) + QByteArray("\x0A\x00", 2),
         QList<ServerAddress>{{0x0A000001, 27500}}},
        {"no-server entries",
         kList + Entry(0, 27500) + Entry(0x00000001, 27500) + Entry(0xFFFFFFFF, 27500) +
             Entry(0xE0000001, 27500) + Entry(0xEFFFFFFF, 1) + Entry(0xF0000001, 1) +
             Entry(0x0A000001, 0) + Entry(0x0A0000FF, 27500),
         QList<ServerAddress>{{0x0A0000FF, 27500}}},
        {"no line break",
         QByteArray("\xFF\xFF\xFF\xFF"
                    "d") +
             Entry(0xC0000205, 1),
         std::nullopt},
        {"status reply", QByteArray("\xFF\xFF\xFF\xFFn\\a\\b\n"), std::nullopt},
        {"short", QByteArray("\xFF\xFF"), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMasterReply(c.datagram, c.fromLoopback), c.expected) << c.what;
    EXPECT_EQ((ServerAddress{0xC0000205, 27500}.toString()), "192.0.2.5:27500");
}

QByteArray Status(const char* body)
{
    return QByteArray("\xFF\xFF\xFF\xFFn") + body;
}

TEST(ParseStatusReply, ReadsServerInfoAndClientsLeniently)
{
    ServerInfo info;
    ASSERT_TRUE(ParseStatusReply(
        Status("\\hostname\\\xC6\xE5n \x10\x12\x11\\map\\dm2\\maxclients\\16\\*gamedir\\ktx"
               "\\*version\\QWSV 2.40\\hostname\\again\\maxspectators\\4\\status\\12 min left"
               "\\\\empty key\\odd\n"
               "12 3 14 40 \"\xF2"
               "eed\" \"base\" 4 11 \"red\"\n"
               "13 -2 5 80 \"teal\" \"\" 1 2\n"
               "14 -9999 0 30 \"\\s\\watcher\" \"\" 0 0\n"
               "15 S 2 S \"viewer\" \"\" 0 0\n"
               "16 x y z\n"
               "seventeen 1 1 1 \"not a client\"\n"
               "\n"
               "18 7 1 2 \"open quote\n"
               "99999999999 1 1 1 \"huge userid\"\n"
               "19 0 0 -40 \"late\" \"\" 0 0\n"
               "20 -9999 0 -20 \"\\s\\[ServeMe]\" \"\" 0 0\n"),
        &info));
    EXPECT_EQ(info.name, "Fen [0]");
    EXPECT_EQ(info.rawName, "\xC6\xE5n \x10\x12\x11");
    EXPECT_EQ(info.map, "dm2");
    EXPECT_EQ(info.rawMap, "dm2");
    EXPECT_EQ(info.maxPlayers, 16);
    EXPECT_EQ(info.maxSpectators, 4);
    EXPECT_EQ(info.matchStatus, "12 min left");
    EXPECT_EQ(info.mode, "ffa");
    EXPECT_EQ(info.gameDir, "ktx");
    EXPECT_EQ(info.version, "QWSV 2.40");
    ASSERT_EQ(info.info.size(), 8); // the repeat and the empty key are left out
    EXPECT_EQ(info.info.back(), (std::pair<QString, QString>("odd", "")));
    EXPECT_EQ(info.players, 4);
    EXPECT_EQ(info.spectators, 3); // and the bot is neither
    ASSERT_EQ(info.playerList.size(), 8);
    const PlayerInfo& reed = info.playerList[0];
    EXPECT_EQ(reed.name, "reed");
    EXPECT_EQ(reed.rawName, "\xF2"
                            "eed");
    EXPECT_EQ(std::tie(reed.frags, reed.time, reed.ping, reed.topColor, reed.bottomColor),
              std::make_tuple(3, 14, 40, 4, 11));
    EXPECT_EQ(reed.skin, "base");
    EXPECT_EQ(reed.team, "red");
    EXPECT_FALSE(reed.spectator);
    EXPECT_EQ(info.playerList[1].frags, -2); // negative frags alone make no spectator
    EXPECT_FALSE(info.playerList[1].spectator);
    EXPECT_TRUE(info.playerList[2].spectator);
    EXPECT_EQ(info.playerList[2].name, "watcher");
    EXPECT_EQ(info.playerList[2].rawName, "watcher");
    EXPECT_TRUE(info.playerList[3].spectator);
    EXPECT_EQ(info.playerList[4].frags, 0); // "16 x y z": numbers that are words read as 0
    EXPECT_EQ(info.playerList[5].name, "open quote");
    const PlayerInfo& late = info.playerList[6]; // a negative ping alone marks a spectator
    EXPECT_EQ(std::tie(late.spectator, late.ping), std::make_tuple(true, 40));
    EXPECT_TRUE(info.playerList[7].bot);
    EXPECT_FALSE(info.playerList[7].spectator);
}

TEST(ParseStatusReply, RejectsOtherRepliesAndBoundsWhatItKeeps)
{
    ServerInfo info;
    info.name = "unchanged";
    for (const QByteArray& datagram :
         {QByteArray(), QByteArray("\xFF\xFF\xFF\xFF"), QByteArray("\xFF\xFF\xFF\xFFx\\a\\b\n"),
          kList + Entry(0x0A000001, 1), QByteArray("n\\hostname\\x\n")})
        EXPECT_FALSE(ParseStatusReply(datagram, &info));
    EXPECT_EQ(info.name, "unchanged");

    ASSERT_TRUE(ParseStatusReply(Status(""), &info)); // the header alone: a server with nothing
    EXPECT_TRUE(info.name.isEmpty());

    // A zero byte ends the reply; no more rules and clients than the bounds allow.
    ASSERT_TRUE(
        ParseStatusReply(Status("\\hostname\\ab") + QByteArray("\0cd\\map\\x\n", 10), &info));
    EXPECT_EQ(info.name, "ab");
    EXPECT_TRUE(info.map.isEmpty());
    QByteArray huge = Status("");
    for (int i = 0; i < 2000; ++i)
        huge += (i == 300 ? "\\hostname\\late" : "\\k" + QByteArray::number(i) + "\\v");
    huge += '\n';
    for (int i = 0; i < 2000; ++i)
        huge += i % 2 ? "1 2 3 4 \"n\" \"s\" 1 2\n" : "1 -9999 3 4 \"n\" \"s\" 1 2\n";
    ASSERT_TRUE(ParseStatusReply(huge, &info));
    EXPECT_EQ(info.name, "late"); // read past the rules kept
    EXPECT_EQ(info.info.size(), kMaxRulesKept);
    EXPECT_EQ(info.playerList.size(), kMaxClientsKept);
    EXPECT_EQ(std::tie(info.players, info.spectators), std::make_tuple(1000, 1000));

    // A ping's answer is the byte 'l' alone.
    EXPECT_TRUE(IsPingReply("l"));
    for (const char* other : {"", "L", "l\n", "\xFF\xFF\xFF\xFFl", "ll"})
        EXPECT_FALSE(IsPingReply(other)) << other;
}

// Names, teams, spectators and bots as "name/team", '*' for a spectator, '!' for the bot.
QString Clients(const ServerInfo& info)
{
    QStringList clients;
    for (const PlayerInfo& p : info.playerList)
        clients.append(p.name + (p.team.isEmpty() ? "" : "/" + p.team) + (p.spectator ? "*" : "") +
                       (p.bot ? "!" : ""));
    return clients.join(' ');
}

// Replies as a current server (its serverinfo from a real one on loopback) and a proxy give
// them to "status" with and without flags, and to old servers' plain "status".
TEST(ParseStatusReply, ReadsTodaysServersAndProxies)
{
    const QByteArray server = Status("\\hostname\\Fen\\*gamedir\\ktx\\maxspectators\\8\\*version"
                                     "\\MVDSV 0.35\\ktxver\\1.42\\maxclients\\8\\timelimit\\30"
                                     "\\status\\Standby\n1 0 0 999 \"Alice\" \"\" 4 4");
    const QByteArray proxy = Status("\\*version\\qwfwd 1.40-dev\\maxclients\\128\\hostname\\Relay\n"
                                    "5 0 0 666 \"Alice\" \"\" 0 0\n");
    struct Case {
        const char* what;
        QByteArray datagram;
        int players, spectators;
        bool proxy;
        const char* clients;
    };
    const Case cases[] = {
        {"plain status", server + "\n" + QByteArray(1, '\0'), 1, 0, false, "Alice"},
        {"status 23", server + " \"blue\"\n2 -9999 0 -999 \"\\s\\Watcher\" \"\" 0 0 \"\"\n", 1, 1,
         false, "Alice/blue Watcher*"},
        {"status 31", server + " \"blue\"\n2 S 0 999 \"Watcher\" \"\" 0 0 \"\"\n", 1, 1, false,
         "Alice/blue Watcher*"},
        {"the match bot", server + "\n3 -9999 0 -10 \"\\s\\[ServeMe]\" \"\" 0 0 \"\"\n", 1, 0,
         false, "Alice [ServeMe]!"},
        {"a proxy", proxy, 0, 0, true, "Alice"},
        {"a proxy's own key", Status("\\*qwfwd\\1.40\\hostname\\Relay\n"), 0, 0, true, ""},
        {"any letter case", Status("\\*version\\QwFwd 1.2\n1 0 0 666 \"a\" \"\" 0 0"), 0, 0, true,
         "a"},
    };
    for (const Case& c : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(c.datagram, &info)) << c.what;
        EXPECT_EQ(std::tie(info.players, info.spectators, info.proxy),
                  std::make_tuple(c.players, c.spectators, c.proxy))
            << c.what;
        EXPECT_EQ(Clients(info), c.clients) << c.what;
        EXPECT_EQ(info.mode, c.proxy ? "proxy" : "ffa") << c.what;
        EXPECT_EQ(info.matchStatus, c.proxy ? "" : "Standby") << c.what;
        EXPECT_EQ(info.maxSpectators, c.proxy ? 0 : 8) << c.what;
    }
}

TEST(ParseStatusReply, TakesTheModeFromItsRuleOrDerivesIt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\\mode\\2on2", "2on2"},
        {"\\mode\\Duel\\ktxmode\\ffa", "duel"},
        {"\\ktxmode\\4ON4\\teamplay\\0", "4on4"},
        {"\\mode\\\\ktxmode\\ctf", "ctf"},
        {"\\*gamedir\\CTF\\teamplay\\2\\maxclients\\8", "ctf"},
        {"\\maxclients\\2", "duel"},
        {"\\maxclients\\2\\teamplay\\x", "duel"},
        {"\\teamplay\\0\\maxclients\\16", "ffa"},
        {"", "ffa"},
        {"\\teamplay\\2\\maxclients\\4", "2on2"},
        {"\\teamplay\\1\\maxclients\\8", "4on4"},
        {"\\teamplay\\2\\maxclients\\16", "team"},
        {"\\teamplay\\2\\maxclients\\2", "team"},
        {"\\*version\\qwfwd 1.40-dev\\mode\\duel", "proxy"},
    };
    for (const auto& [serverInfo, mode] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(Status(serverInfo) + "\n", &info));
        EXPECT_EQ(info.mode, mode) << serverInfo;
    }
}

} // namespace
} // namespace fenmarch
