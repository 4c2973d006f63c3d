/*
 * Tests the parsers that turn server datagrams into data. ParseMasterReply reads a master's list
 * of six-byte address entries. ParseStatusReply fills a ServerInfo from a status reply's
 * backslash-separated rules, then its client and stream lines. ParseQtvUsersReply adds viewer
 * names to the streams that an earlier status parse created. Helpers build datagrams behind the
 * four 0xFF byte header, and Summary and StreamSummary flatten a ServerInfo into one string, so
 * each table case checks a single line. Parsed info also feeds IsFull, HasFreeSlot and
 * ServerJsonLine.
 */
#include "servers/server_json.h"
#include "servers/server_replies.h"
#include "servers/server_slots.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

// Builds one master-list entry: four address bytes, then two port bytes, each most significant
// first, with char() keeping the low byte of each shift; Entry(0x7F000001, 27000) gives 7F 00 00
// 01 69 78.
QByteArray Entry(quint32 ip, quint16 port)
{
    const char bytes[6] = {char(ip >> 24), char(ip >> 16),  char(ip >> 8),
                           char(ip),       char(port >> 8), char(port)};
    return QByteArray(bytes, 6);
}

// Every master list must start with this header, and the "no line break" case shows the line break
// is required.
const QByteArray kList = QByteArray("\xFF\xFF\xFF\xFF"
                                    "d\n");

const ServerAddress kLoopbackMaster{0x7F000001, 27000};

// Loopback entries count only from a master on loopback itself, whichever its address there.
TEST(ParseMasterReply, KeepsServerEntriesAndDropsTheRest)
{
    // Two entries sit just inside 127/8 and two just outside it, so each case tests both edges of
    // the loopback range.
    const QByteArray loopbackEntries = kList + Entry(0x7EFFFFFF, 1) + Entry(0x7F000001, 1) +
                                       Entry(0x7FFFFFFF, 2) + Entry(0x80000000, 3);
    const QList<ServerAddress> remote{{0x7EFFFFFF, 1}, {0x80000000, 3}};
    const QList<ServerAddress> all{
        {0x7EFFFFFF, 1}, {0x7F000001, 1}, {0x7FFFFFFF, 2}, {0x80000000, 3}};
    struct Case {
        const char* what;
        QByteArray datagram;
        // nullopt means the datagram is rejected as no master list, while an empty list means it
        // was accepted with no servers.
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
    // The address prints as a dotted quad with its port after a colon.
    EXPECT_EQ((ServerAddress{0xC0000205, 27500}.toString()), "192.0.2.5:27500");
}

// Prefixes a body with the status reply header: four 0xFF bytes and 'n'.
QByteArray Status(const char* body)
{
    return QByteArray("\xFF\xFF\xFF\xFFn") + body;
}

TEST(ParseStatusReply, ReadsServerInfoAndClientsLeniently)
{
    ServerInfo info;
    // The reply packs many oddities together. A second hostname and an empty key are ignored, and
    // a trailing key with no value keeps an empty value. The client lines include a non-numeric
    // id, a blank line, an unclosed quote and an oversized userid. The ids "seventeen" and
    // 99999999999 and the blank line give no client, which leaves 4 players (12, 13, 16, 18) and 3
    // spectators (14, 15, 19).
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
    // name is readable text made from rawName: high bytes lose their top bit, so 0xC6 becomes 'F',
    // and the control bytes here turn into "[0]".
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
    // ServerJsonLine must escape the quote and the backslash for the JSON parse to give back the
    // identical name.
    info.name = "a \"quoted\" \\ name";
    info.status = ServerStatus::Up;
    EXPECT_EQ(QJsonDocument::fromJson(ServerJsonLine(info)).object().value("name"), info.name);
}

TEST(ParseStatusReply, RejectsOtherRepliesAndBoundsWhatItKeeps)
{
    ServerInfo info;
    info.name = "unchanged";
    // Rejected inputs: empty, the header with no type byte, a type other than 'n', a master list,
    // and 'n' without the 0xFF header.
    for (const QByteArray& datagram :
         {QByteArray(), QByteArray("\xFF\xFF\xFF\xFF"), QByteArray("\xFF\xFF\xFF\xFFx\\a\\b\n"),
          kList + Entry(0x0A000001, 1), QByteArray("n\\hostname\\x\n")})
        EXPECT_FALSE(ParseStatusReply(datagram, &info));
    // A rejected datagram leaves earlier contents of info untouched.
    EXPECT_EQ(info.name, "unchanged");

    ASSERT_TRUE(ParseStatusReply(Status(""), &info)); // the header alone: a server with nothing
    // A successful parse replaces what info held before, so the earlier "unchanged" name is
    // cleared.
    EXPECT_TRUE(info.name.isEmpty());

    // A zero byte ends the reply; no more rules and clients than the bounds allow.
    ASSERT_TRUE(
        ParseStatusReply(Status("\\hostname\\ab") + QByteArray("\0cd\\map\\x\n", 10), &info));
    EXPECT_EQ(info.name, "ab");
    EXPECT_TRUE(info.map.isEmpty());
    // 2000 rules put map and countrycode at positions 300 and 301, past the rules kept, and 2000
    // clients alternate 'S' spectators (even i) with players (odd i).
    QByteArray huge = Status("");
    for (int i = 0; i < 2000; ++i)
        huge += i == 300   ? "\\map\\late"
                : i == 301 ? "\\countrycode\\fi"
                           : "\\k" + QByteArray::number(i) + "\\v";
    huge += '\n';
    for (int i = 0; i < 2000; ++i)
        huge += i % 2 ? "1 2 3 4 \"n\" \"s\" 1 2\n" : "1 S 3 4 \"n\" \"s\" 1 2\n";
    ASSERT_TRUE(ParseStatusReply(huge, &info));
    EXPECT_EQ(info.map, "late"); // read beyond the rules kept
    EXPECT_EQ(info.country.code, "FI");
    // The rule list and client list are capped, but the counts below still cover every client:
    // 1000 of each kind.
    EXPECT_EQ(info.info.size(), kMaxRulesKept);
    EXPECT_EQ(info.playerList.size(), kMaxClientsKept);
    EXPECT_EQ(std::tie(info.players, info.spectators), std::tuple(1000, 1000));
    // Only the bare byte 'l' is a ping reply; upper case, a trailing line break or a 0xFF header
    // all fail.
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
    // A ktx reply with no mode key, which the cases expect to read as ffa.
    const QByteArray real =
        "\\*gamedir\\ktx\\maxclients\\8\\status\\Standby\n1 0 0 999 \"Alice\" \"\" 4 4";
    // Frags of -9999 or -999, an 'S', a "\s\" name prefix or a negative ping each mark a
    // spectator, while -998 does not. A "[ServeMe]" client is flagged as the bot and counts as
    // neither. A *version starting with qwfwd in any case, or a *qwfwd key, makes a proxy that
    // counts no clients, and QTVGO or qtv makes a qtv server. The mode key is lowercased, with an
    // empty mode falling back to ktxmode. Without either, gamedir CTF gives ctf, and teamplay with
    // maxclients 2, 4, 8 and 16 gives duel, 2on2, 4on4 and team; values are trimmed first.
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
        {"\\*version\\QTVGO 1.15\n1 0 0 20 \"viewer\" \"\" 0 0", "0+0 qtv viewer"},
        {"\\*version\\qtv 1.0\\mode\\duel", "0+0 qtv"},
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

// The server's own countrycode as it stands: two letters in either case with blanks around
// them; anything else leaves the country unknown, for the location database to decide.
TEST(ParseStatusReply, TakesTheServersOwnTwoLetterCountryCode)
{
    // Codes are trimmed and uppercased. Three letters, digits, one letter or an empty value are
    // refused, and so is an upper-case key. When the key repeats, the first value wins.
    const std::pair<QByteArray, const char*> cases[] = {
        {"\\countrycode\\se", "SE"},
        {"\\countrycode\\ Nl  ", "NL"},
        {"\\countrycode\\ZZ", "ZZ"},
        {"\\countrycode\\gbr", ""},
        {"\\countrycode\\12", ""},
        {"\\countrycode\\", ""},
        {"\\countrycode\\s", ""},
        {"\\COUNTRYCODE\\se", ""},
        {"\\countrycode\\de\\countrycode\\fr", "DE"},
        {"\\hostname\\x", ""},
    };
    for (const auto& [body, code] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(Status("") + body, &info)) << code;
        EXPECT_EQ(info.country.code, code) << body.toStdString();
        // The source is Server only when a code was kept.
        EXPECT_EQ(info.country.source, *code ? CountrySource::Server : CountrySource::None)
            << body.toStdString();
        EXPECT_TRUE(info.country.name.isEmpty() && info.country.region.isEmpty());
    }
}

// Whether a join finds room, for a player and for a spectator: "full" when the slots are
// taken, "free" when there is room, "?" when the counts make no sense (neither, so a waiting
// join never goes ahead on them). A "[ServeMe]" bot takes a spectator's slot.
TEST(ServerSlots, AServerIsFullOrFreeOnlyWhenItsCountsMakeSense)
{
    // A plain player, a "\s\" spectator with negative frags and ping, and the "[ServeMe]" bot.
    const QByteArray player = "\n1 0 0 20 \"a\" \"\" 0 0";
    const QByteArray watcher = "\n2 -9999 0 -20 \"\\s\\w\" \"\" 0 0";
    const QByteArray bot = "\n3 -9999 0 -20 \"\\s\\[ServeMe]\" \"\" 0 0";
    // maxclients of 0, -4 or 65 gives "?" for players, and maxspectators of 65 gives "?" for
    // spectators, while 64 spectators still counts. Proxies and qtv servers are "?" on both sides.
    // A bot uses up a spectator slot just as a watcher does.
    const std::pair<QByteArray, const char*> cases[] = {
        {"\\maxclients\\2\\maxspectators\\2" + player, "free free"},
        {"\\maxclients\\1\\maxspectators\\2" + player + watcher, "full free"},
        {"\\maxclients\\2\\maxspectators\\1" + player + watcher, "free full"},
        {"\\maxclients\\2\\maxspectators\\1" + player + bot, "free full"},
        {"\\maxclients\\2\\maxspectators\\2" + player + bot + watcher, "free full"},
        {"\\maxclients\\0\\maxspectators\\0" + player, "? ?"},
        {"\\maxclients\\-4\\maxspectators\\65", "? ?"},
        {"\\maxclients\\65\\maxspectators\\64", "? free"},
        {"\\*version\\qwfwd 1.40\\maxclients\\2" + player + player, "? ?"},
        {"\\*version\\QTVGO 1.15\\maxclients\\1" + player, "? ?"},
    };
    // Checks that both answers are never given at once, then names whichever one holds.
    const auto slot = [](const ServerInfo& info, bool spectator) {
        EXPECT_FALSE(IsFull(info, spectator) && HasFreeSlot(info, spectator));
        return IsFull(info, spectator) ? "full" : HasFreeSlot(info, spectator) ? "free" : "?";
    };
    for (const auto& [body, expected] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(Status("") + body, &info)) << expected;
        // Marked Up here, since the silent server below shows that without this status neither
        // answer is given.
        info.status = ServerStatus::Up;
        EXPECT_EQ(QStringLiteral("%1 %2").arg(slot(info, false), slot(info, true)),
                  QString(expected))
            << body.toStdString();
    }
    ServerInfo silent;
    silent.maxPlayers = silent.maxSpectators = 8;
    EXPECT_FALSE(IsFull(silent, false) || HasFreeSlot(silent, false)); // not answered
}

// "id 'title' address viewers [names]" per stream, or "-" when there is none.
QString StreamSummary(const ServerInfo& info)
{
    QStringList streams;
    for (const QtvStream& s : info.streams) {
        QStringList names;
        for (const QtvViewer& viewer : s.viewerList)
            names.append(viewer.name);
        streams.append(QStringLiteral("%1 '%2' %3 %4 [%5]")
                           .arg(s.id)
                           .arg(s.title, s.address.isEmpty() ? "-" : s.address)
                           .arg(s.viewers)
                           .arg(names.join(',')));
    }
    // Stream entries are joined with " | ".
    return streams.isEmpty() ? "-" : streams.join(" | ");
}

// One player, then a stream line as the server wrote it: a stream is kept with its address
// only when that is "<digits>@host:port"; no stream line counts as a client.
TEST(ParseStatusReply, ReadsStreamLinesAfterTheClients)
{
    const QByteArray player = "\\hostname\\x\n1 0 0 20 \"reed\" \"\" 4 4 \"red\"\n";
    // The host part is lowercased. An address must be 1 to 9 plain digits, or file:name, then '@',
    // a clean host and a nonzero port; otherwise the stream stays but with no address. In the
    // title, control bytes and 0x7F become '_' and high bytes lose their top bit, and a negative
    // viewer count reads as 0. A quote inside the title ends the line, and "qtv 1" alone still
    // makes a stream. Bad ids, upper-case "QTV" and "qtvusers" make none.
    const std::pair<QByteArray, const char*> cases[] = {
        {"qtv 1 \"Fen QTV\" \"3@127.0.0.1:28000\" 2", "1 'Fen QTV' 3@127.0.0.1:28000 2 []"},
        {"qtv 2 \"Final: reed vs heron\" \"\" 12", "2 'Final: reed vs heron' - 12 []"},
        {"qtv 1 \"t\" \"123456789@QTV.Example.net:28000\" 0",
         "1 't' 123456789@qtv.example.net:28000 0 []"},
        // Addresses that are not "<1 to 9 digits>@host:port" are no addresses.
        {"qtv 1 \"t\" \"1234567890@h:28000\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"x@h:28000\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"3@h\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"3@h:0\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"3@h:28000;quit\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"3@bad host:28000\" 1", "1 't' - 1 []"},
        {"qtv 1 \"t\" \"\xB3@h:28000\" 1", "1 't' - 1 []"}, // a coloured digit
        {"qtv 1 \"t\" \"file:a.mvd@h:28000\" 1", "1 't' file:a.mvd@h:28000 1 []"},
        // Quotes, control and high bytes in the title stay Quake text; the quote ends it.
        {"qtv 1 \"\x01\xE8i\x7F\" \"3@h:1\" -5", "1 '_hi_' 3@h:1 0 []"},
        {"qtv 1 \"a\"b\" \"3@h:1\" 4", "1 'a' - 0 []"},
        {"qtv 1", "1 '' - 0 []"},
        {"qtv x \"t\" \"3@h:1\" 1", "-"},
        {"qtv -1 \"t\" \"3@h:1\" 1", "-"},
        {"QTV 1 \"t\" \"3@h:1\" 1", "-"},
        {"qtvusers 1 \"a\"", "-"},
    };
    for (const auto& [line, expected] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(Status("") + player + line + "\n", &info));
        EXPECT_EQ(StreamSummary(info), expected) << line.toStdString();
        EXPECT_EQ(std::tie(info.players, info.spectators), std::tuple(1, 0)) << line.toStdString();
        EXPECT_EQ(info.playerList.size(), 1);
    }

    // A NUL ends the reply inside a title; ten streams keep the first eight, counting all.
    ServerInfo info;
    // The explicit length of 22 keeps the NUL inside the title.
    ASSERT_TRUE(ParseStatusReply(
        Status("") + player + QByteArray("qtv 1 \"a\0b\" \"3@h:1\" 2\n", 22), &info));
    EXPECT_EQ(StreamSummary(info), "1 'a' - 0 []");
    QByteArray many = Status("") + player;
    for (int id = 1; id <= 10; ++id)
        many +=
            "qtv " + QByteArray::number(id) + " \"s\" \"" + QByteArray::number(id) + "@h:1\" 1\n";
    ASSERT_TRUE(ParseStatusReply(many, &info));
    // streamCount counts all ten streams even though the list is capped.
    EXPECT_EQ(info.streams.size(), kMaxStreamsKept);
    EXPECT_EQ(info.streamCount, 10);
    EXPECT_EQ(info.streams.back().address, "8@h:1");
}

// The viewers of each stream come from the line with its id, at most 64 over all streams.
TEST(ParseQtvUsersReply, GivesEachStreamItsViewers)
{
    // Three streams with ids 1, 2 and 3 that the users replies attach to.
    const QByteArray streams =
        Status("\\hostname\\x\nqtv 1 \"a\" \"3@h:1\" 2\nqtv 2 \"b\" \"\" 0\nqtv 3 \"c\" \"\" 1\n");
    QByteArray crowd = "qtvusers 3";
    for (int i = 0; i < 70; ++i)
        crowd += " \"v" + QByteArray::number(i) + '"';
    // A line is kept only for a known id, and junk lines are skipped. A missing closing quote
    // takes the rest of the line as a name. A backslash does not escape a quote, control bytes
    // become '_', and an empty quoted name still counts.
    const std::pair<QByteArray, const char*> cases[] = {
        {"qtvusers 1 \"bob\" \"\xE1nn\"\nqtvusers 2\n",
         "1 'a' 3@h:1 2 [bob,ann] | 2 'b' - 0 [] | 3 'c' - 1 []"},
        // Lines for unknown streams, junk and a missing closing quote.
        {"qtvusers 9 \"x\"\nqtv 3 \"y\"\nqtvusers\n\x01\nqtvusers 3 \"eve\" \"open",
         "1 'a' 3@h:1 2 [] | 2 'b' - 0 [] | 3 'c' - 1 [eve,open]"},
        {"qtvusers 3 \"a\\\"b\" \"\x01\" \"\"\n",
         "1 'a' 3@h:1 2 [] | 2 'b' - 0 [] | 3 'c' - 1 [a\\,b\",_,]"},
        {QByteArray("qtvusers 1 \"nul\0after\"\n", 23),
         "1 'a' 3@h:1 2 [nul] | 2 'b' - 0 [] | 3 'c' - 1 []"},
        {"", "1 'a' 3@h:1 2 [] | 2 'b' - 0 [] | 3 'c' - 1 []"},
    };
    for (const auto& [reply, expected] : cases) {
        ServerInfo info;
        ASSERT_TRUE(ParseStatusReply(streams, &info));
        ASSERT_TRUE(ParseQtvUsersReply(Status("") + reply, &info));
        EXPECT_EQ(StreamSummary(info), expected) << reply.toStdString();
    }
    ServerInfo info;
    ASSERT_TRUE(ParseStatusReply(streams, &info));
    ASSERT_TRUE(ParseQtvUsersReply(Status("") + "qtvusers 1 \"first\"\n" + crowd, &info));
    // Stream 1 takes one slot of the shared cap, so stream 3 stops at v62 after v0 to v62.
    EXPECT_EQ(info.streams[0].viewerList.size() + info.streams[2].viewerList.size(),
              kMaxViewersKept);
    EXPECT_EQ(info.streams[2].viewerList.back().name, "v62");
    EXPECT_EQ(info.streams[0].viewerList[0].rawName, "first");
    // A reply without the status header is rejected.
    EXPECT_FALSE(ParseQtvUsersReply("qtvusers 1 \"x\"", &info));
    EXPECT_EQ(info.streams[0].viewerList.size(), 1); // unchanged by what is no answer
}

} // namespace
} // namespace fenmarch
