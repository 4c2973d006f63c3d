#include "servers/server_json.h"
#include "servers/server_replies.h"

#include <QJsonDocument>
#include <QJsonObject>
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

const ServerAddress kLoopbackMaster{0x7F000001, 27000};

// Loopback entries count only from a master on loopback itself, whichever its address there.
TEST(ParseMasterReply, KeepsServerEntriesAndDropsTheRest)
{
    const QByteArray loopbackEntries = kList + Entry(0x7EFFFFFF, 1) + Entry(0x7F000001, 1) +
                                       Entry(0x7FFFFFFF, 2) + Entry(0x80000000, 3);
    const QList<ServerAddress> remote{{0x7EFFFFFF, 1}, {0x80000000, 3}};
    const QList<ServerAddress> all{
        {0x7EFFFFFF, 1}, {0x7F000001, 1}, {0x7FFFFFFF, 2}, {0x80000000, 3}};
    struct Case {
        const char* what;
        QByteArray datagram;
        std::optional<QList<ServerAddress>> expected;
        ServerAddress master = kLoopbackMaster;
    };
    const Case cases[] = {
        {"loopback from a remote master", loopbackEntries, remote, {0xC0000201, 27000}},
        {"loopback from a master just below 127/8", loopbackEntries, remote, {0x7EFFFFFF, 1}},
        {"loopback from a master just above 127/8", loopbackEntries, remote, {0x80000000, 1}},
        {"loopback from a master at 127.0.0.0", loopbackEntries, all, {0x7F000000, 1}},
        {"loopback from a master at 127.255.255.255", loopbackEntries, all, {0x7FFFFFFF, 1}},
        {"two entries", kList + Entry(0xC0000205, 27500) + Entry(0x7F000001, 1),
         QList<ServerAddress>{{0xC0000205, 27500}, {0x7F000001, 1}}},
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
        EXPECT_EQ(ParseMasterReply(c.datagram, c.master), c.expected) << c.what;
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
               "\\*version\\QWSV 2.40\\hostname\\again\\maxspectators\\4\\status\\3 min left"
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
               "19 0 0 -40 \"late\" \"\" 0 0\n"),
        &info));
    EXPECT_EQ(info.name, "Fen [0]");
    EXPECT_EQ(info.rawName, "\xC6\xE5n \x10\x12\x11");
    EXPECT_EQ(std::tie(info.maxSpectators, info.matchStatus), std::tuple(4, "3 min left"));
    EXPECT_EQ(info.map, "dm2");
    EXPECT_EQ(info.maxPlayers, 16);
    EXPECT_EQ(info.gameDir, "ktx");
    EXPECT_EQ(info.version, "QWSV 2.40");
    ASSERT_EQ(info.info.size(), 8); // the repeat and the empty key are left out
    EXPECT_EQ(info.info.back(), (std::pair<QString, QString>("odd", "")));
    EXPECT_EQ(info.players, 4);
    EXPECT_EQ(info.spectators, 3);
    ASSERT_EQ(info.playerList.size(), 7);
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
    EXPECT_EQ(info.playerList[2].rawName, "watcher");
    EXPECT_TRUE(info.playerList[3].spectator);
    EXPECT_EQ(info.playerList[4].frags, 0); // "16 x y z": numbers that are words read as 0
    EXPECT_EQ(info.playerList[5].name, "open quote");
    // A negative ping alone marks a spectator.
    EXPECT_EQ(std::tie(info.playerList[6].spectator, info.playerList[6].ping),
              std::tuple(true, 40));
    info.name = "a \"quoted\" \\ name";
    info.status = ServerStatus::Up;
    EXPECT_EQ(QJsonDocument::fromJson(ServerJsonLine(info)).object().value("name"), info.name);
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
        huge += i == 300 ? "\\map\\late" : "\\k" + QByteArray::number(i) + "\\v";
    huge += '\n';
    for (int i = 0; i < 2000; ++i)
        huge += i % 2 ? "1 2 3 4 \"n\" \"s\" 1 2\n" : "1 S 3 4 \"n\" \"s\" 1 2\n";
    ASSERT_TRUE(ParseStatusReply(huge, &info));
    EXPECT_EQ(info.map, "late"); // read beyond the rules kept
    EXPECT_EQ(info.info.size(), kMaxRulesKept);
    EXPECT_EQ(info.playerList.size(), kMaxClientsKept);
    EXPECT_EQ(std::tie(info.players, info.spectators), std::tuple(1000, 1000));
    EXPECT_TRUE(IsPingReply("l"));
    for (const char* other : {"", "L", "l\n", "\xFF\xFF\xFF\xFFl"})
        EXPECT_FALSE(IsPingReply(other)) << other;
}

// "players+spectators mode [match status]" and each client as name/team, '*' a spectator, '!'
// the bot.
QString Summary(const ServerInfo& info)
{
    QString text = QStringLiteral("%1+%2 %3").arg(info.players).arg(info.spectators).arg(info.mode);
    if (!info.matchStatus.isEmpty())
        text += " [" + info.matchStatus + ']';
    for (const PlayerInfo& p : info.playerList)
        text += ' ' + p.name + (p.team.isEmpty() ? "" : '/' + p.team) + (p.spectator ? "*" : "") +
                (p.bot ? "!" : "");
    return text;
}

// A real server's answers on loopback to status, status 23 and status 31 (a player and a
// spectator), with the match bot; each sign of a spectator alone; proxies; the mode of each
// kind of serverinfo, padded with blanks or not.
TEST(ParseStatusReply, ReadsTodaysServersProxiesAndModes)
{
    const QByteArray real =
        "\\*gamedir\\ktx\\maxclients\\8\\status\\Standby\n1 0 0 999 \"Alice\" \"\" 4 4";
    const std::pair<QByteArray, const char*> cases[] = {
        {real + "\n", "1+0 ffa [Standby] Alice"},
        {real + " \"blue\"\n2 -9999 0 -999 \"\\s\\Watcher\" \"\" 0 0 \"\"",
         "1+1 ffa [Standby] Alice/blue Watcher*"},
        {real + " \"blue\"\n2 S 0 999 \"Watcher\" \"\" 0 0 \"\"",
         "1+1 ffa [Standby] Alice/blue Watcher*"},
        {real + "\n3 -9999 0 -10 \"\\s\\[ServeMe]\" \"\" 0 0",
         "1+0 ffa [Standby] Alice [ServeMe]!"},
        {real + "\n2 -9999 0 40 \"w\"", "1+1 ffa [Standby] Alice w*"},
        {real + "\n2 -999 0 40 \"w\"", "1+1 ffa [Standby] Alice w*"},
        {real + "\n2 -998 0 40 \"w\"", "2+0 ffa [Standby] Alice w"},
        {real + "\n2 0 0 -40 \"w\"", "1+1 ffa [Standby] Alice w*"},
        {real + "\n2 0 0 40 \"\\s\\w\"", "1+1 ffa [Standby] Alice w*"},
        {"\\*version\\qwfwd 1.40-dev\\mode\\duel\n5 0 0 666 \"Alice\" \"\" 0 0", "0+0 proxy Alice"},
        {"\\*qwfwd\\1.40", "0+0 proxy"},
        {"\\*version\\QwFwd 1.2", "0+0 proxy"},
        {"\\mode\\Duel\\ktxmode\\ffa", "0+0 duel"},
        {"\\mode\\\\ktxmode\\4ON4", "0+0 4on4"},
        {"\\*gamedir\\CTF\\teamplay\\2\\maxclients\\8", "0+0 ctf"},
        {"\\teamplay\\0\\maxclients\\2", "0+0 duel"},
        {"\\teamplay\\2\\maxclients\\4", "0+0 2on2"},
        {"\\teamplay\\1\\maxclients\\8", "0+0 4on4"},
        {"\\teamplay\\2\\maxclients\\16", "0+0 team"},
        {"\\mode\\ 2on2 \\status\\ Standby ", "0+0 2on2 [Standby]"},
        {"\\mode\\  \\ktxmode\\ Duel ", "0+0 duel"},
        {"\\teamplay\\ 2 \\maxclients\\ 4 ", "0+0 2on2"},
        {"\\status\\ \\teamplay\\ 0 \\maxclients\\2", "0+0 duel"},
    };
    for (const auto& [body, summary] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(Status("") + body, &info)) << summary;
        EXPECT_EQ(Summary(info), summary) << body.toStdString();
    }
}

} // namespace
} // namespace fenmarch
