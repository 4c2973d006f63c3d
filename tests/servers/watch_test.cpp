#include "launch/recording.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "proxy/extract_connect.h"
#include "servers/connect_file.h"
#include "servers/join.h"
#include "servers/qw_link.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fenmarch {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// What a link does: "join host:port", "watch <qtvplay target>" or "refused". No link is both.
std::string LinkAction(const char* link)
{
    // Runs both parsers on the same text; the check that follows ensures they never both accept
    // it.
    const QString text = QString::fromUtf8(link);
    const std::optional<QwLink> join = ParseQwLink(text);
    const std::optional<QtvTarget> watch = ParseQwWatchLink(text);
    EXPECT_FALSE(join && watch) << link;
    return join    ? "join " + join->server.toString().toStdString()
           : watch ? "watch " + watch->toString().toStdString()
                   : "refused";
}

TEST(ParseQwWatchLink, WatchesStreamsAndDemosAndRefusesTheRest)
{
    // A demo name of 120 characters before ".mvd" is accepted, and one character more is refused.
    const std::string longest(120, 'd');
    const std::pair<std::string, std::string> cases[] = {
        {"qw://3@qtv.example.net:28000/qtvplay", "watch 3@qtv.example.net:28000"},
        {"QW://123456789@QTV.example.net/QtvPlay", "watch 123456789@qtv.example.net:28000"},
        {"qw://0@10.0.0.5:1/qtvplay", "watch 0@10.0.0.5:1"},
        {"qw://file:final_1-b.MVD@qtv.example.net:28001/qtvplay",
         "watch file:final_1-b.MVD@qtv.example.net:28001"},
        {"qw://file:" + longest + ".mvd@h/qtvplay", "watch file:" + longest + ".mvd@h:28000"},
        {"qw://file:" + longest + "d.mvd@h/qtvplay", "refused"},
        {"qw://file:.mvd@h/qtvplay", "refused"},
        {"qw://file:a.dem@h/qtvplay", "refused"},
        {"qw://file:a/b.mvd@h/qtvplay", "refused"},
        {"qw://file:a b.mvd@h/qtvplay", "refused"},
        {"qw://file:a;quit.mvd@h/qtvplay", "refused"},
        {"qw://FILE:a.mvd@h/qtvplay", "refused"},
        {"qw://1234567890@h/qtvplay", "refused"},
        {"qw://@h/qtvplay", "refused"},
        {"qw://x@h/qtvplay", "refused"},
        {"qw://-3@h/qtvplay", "refused"},
        {"qw://3@@h/qtvplay", "refused"},
        {"qw://3@h:0/qtvplay", "refused"},
        {"qw://3@h:65536/qtvplay", "refused"},
        {"qw://3@h:/qtvplay", "refused"},
        {"qw://3@h;quit/qtvplay", "refused"},
        {"qw://3@h\"x/qtvplay", "refused"},
        {"qw://3@h/qtvplay/", "refused"},
        {"qw://3@h/qtvplay?x", "refused"},
        {"qw://3@h/join", "refused"},
        {"qw://3@h", "refused"},
        {"qw://h/qtvplay", "refused"},
        {"http://3@h/qtvplay", "refused"},
        {"qw://qtvplay", "join qtvplay:27500"},
        {"qw:///qtvplay", "refused"},
        {"qw://h:27501/observe", "join h:27501"},
    };
    for (const auto& [link, action] : cases)
        EXPECT_EQ(LinkAction(link.c_str()), action) << link;
}

// Watching writes the player lines of a direct join and qtvplay in place of connect: the
// launcher then finds no connect address in the file.
TEST(WatchFileBytes, WritesThePlayerLinesAndQtvplay)
{
    // Empty proxy lines, written as in a direct join.
    const QByteArray direct = "setinfo prx \"\"\r\ncl_proxyaddr \"\"\r\n";
    // The team line is left out when the team is empty. The second player's quote, semicolon, CR
    // LF and '$' are stripped from the name, so it cannot start a command line of its own.
    const std::pair<ConnectPlayer, QByteArray> cases[] = {
        {{"Newcomer", "blue", true},
         "name \"Newcomer\"\r\nteam \"blue\"\r\nspectator \"1\"\r\n" + direct +
             "qtvplay 3@qtv.example.net:28000\r\n"},
        {{"a\"; qtvplay 9@evil:1\r\n$x", "", false},
         "name \"a qtvplay 9@evil:1x\"\r\nspectator \"0\"\r\n" + direct +
             "qtvplay 3@qtv.example.net:28000\r\n"},
    };
    const QtvTarget stream = *QtvTarget::parse(u"3@qtv.example.net:28000");
    for (const auto& [player, expected] : cases) {
        const QByteArray bytes = WatchFileBytes(player, stream);
        EXPECT_EQ(bytes, expected);
        // No connect line is written, so ExtractConnect finds an empty address.
        EXPECT_EQ(
            ExtractConnect(bytes.toStdString(), static_cast<std::int32_t>(bytes.size())).address,
            "");
    }
    // A default player writes no name line; make joins the demo to the host and port given.
    EXPECT_EQ(WatchFileBytes({}, *QtvTarget::make(u"file:cup.mvd", {"10.0.0.5", 28001})),
              "spectator \"0\"\r\n" + direct + "qtvplay file:cup.mvd@10.0.0.5:28001\r\n");
    // Only checked targets can be made.
    EXPECT_FALSE(QtvTarget::make(u"3", {"h;quit", 28000}));
    EXPECT_FALSE(QtvTarget::make(u"3", {"h", 0}));
    // A stream id with a trailing blank is refused.
    EXPECT_FALSE(QtvTarget::make(u"3 ", {"h", 1}));
    EXPECT_FALSE(QtvTarget::parse(u"3@h")); // a server's address gives its port
}

TEST(ServerJoiner, WatchWritesTheFileAndStartsTheLauncherAsJoinDoes)
{
    TempDir game, scratch;
    fs::create_directories(game / "id1");
    const fs::path launcher = scratch / "fenmarch";
    testing::InstallArgRecorder(launcher);
    // Points FENMARCH_RECORD at the log that WaitForRecordings reads; it is unset at the end of
    // the test.
    qputenv("FENMARCH_RECORD", (scratch / "starts.log").c_str());
    AtomicFileReplacer files;
    DetachedProgramRunner programs;
    const ServerJoiner joiner(files, programs, QString::fromStdString(launcher.string()));
    QString error;
    ASSERT_TRUE(joiner.watch(QString::fromStdString(game.path().string()), {"Newcomer", "", false},
                             *QtvTarget::parse(u"7@10.0.0.5:28000"), &error))
        << error.toStdString();
    EXPECT_EQ(ReadFile(game / "id1/GameSpy.cfg"),
              "name \"Newcomer\"\r\nspectator \"0\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr "
              "\"\"\r\nqtvplay 7@10.0.0.5:28000\r\n");
    // The runner starts the launcher detached, so the test polls the log for up to 20 seconds for
    // the one expected start.
    EXPECT_EQ(testing::WaitForRecordings(scratch / "starts.log", 1, std::chrono::seconds(20)),
              (std::vector<testing::Recording>{
                  {launcher.string(), {"+exec", "GameSpy.cfg"}, game.path().string()}}));
    qunsetenv("FENMARCH_RECORD");
}

} // namespace
} // namespace fenmarch
