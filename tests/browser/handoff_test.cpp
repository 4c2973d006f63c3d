#include "dialog_fakes.h"

#include "browser/browser_dialogs.h"
#include "browser/join_flow.h"
#include "browser/server_actions.h"
#include "launch/recording.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "proxy/extract_connect.h"
#include "servers/browser_settings.h"
#include "servers/connect_file.h"
#include "servers/join.h"
#include "servers/qw_link.h"
#include "servers/running_game_pipe.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::FixedChooser;
using testing::ReadFile;
using testing::RecordingMessages;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

// Destination of every connect-file case; its text form is the address string passed to
// ConnectFileBytes below.
const ServerAddress kServer{0x0A000001, 27500}; // 10.0.0.1:27500

// Goes through std::string so filesystem paths can be handed to the Qt-facing APIs.
QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

TEST(ConnectFileBytes, WritesThePlayerLinesTheRouteAndTheConnectCommandWithCrLf)
{
    // Tail expected for a direct join: both proxy settings are written empty and the connect goes
    // to the server itself.
    const QByteArray direct = "setinfo prx \"\"\r\ncl_proxyaddr \"\"\r\nconnect 10.0.0.1:27500\r\n";
    // Proxies used as hops in the last two cases; p1 is always the first hop.
    const ServerAddress p1{0xC0A80001, 30000}, p2{0xC0A80002, 30001};
    struct Case {
        ConnectPlayer player;
        QByteArray expected;
        // Defaults to a direct route to kServer with no proxies. In the proxied cases the last
        // number is the sum of the list before it (10+20=30, 10+5+20=35).
        ProxyRoute route{kServer, {}, {}};
    };
    // Line order is name, team, spectator, and an empty name or team leaves its line out. Traced:
    // the third name loses its quotes, ';', CR, LF, '$' and '\', giving "a quitrcon x", and
    // "r\te\x01d\xC3\xA9" becomes "red". In the fourth, the 20 '$' go and 5000 'n' are cut to 31.
    // "connect    blue-and-red" loses the spaces after "connect" and is cut to 15 bytes,
    // "connectblue-and". A name and team that clean to nothing are omitted like empty ones.
    const Case cases[] = {
        {{"Newcomer", "blue", false},
         "name \"Newcomer\"\r\nteam \"blue\"\r\nspectator \"0\"\r\n" + direct},
        {{"", "", true}, "spectator \"1\"\r\n" + direct},
        // Nothing can leave the quotes, start a command or a line, be read as a userinfo
        // separator or a macro: quotes, ';', breaks, controls, '\', '$' and non-ASCII go.
        {{"a\"; quit\r\n$rcon \\x\"",
          "r\te\x01"
          "d\xC3\xA9",
          false},
         "name \"a quitrcon x\"\r\nteam \"red\"\r\nspectator \"0\"\r\n" + direct},
        // Cut to 31 and 15 bytes after cleaning.
        {{QString(20, '$') + QString(5000, 'n'), "connect    blue-and-red", false},
         "name \"" + QByteArray(31, 'n') + "\"\r\nteam \"connectblue-and\"\r\nspectator \"0\"\r\n" +
             direct},
        {{"\"\n", "\x7F", false}, "spectator \"0\"\r\n" + direct},
        // The launcher would take "connect " in a name for the connect command.
        {{"i connect  you", "connected", false},
         "name \"i connectyou\"\r\nteam \"connected\"\r\nspectator \"0\"\r\n" + direct},
        // Through one and two proxies the game connects to the first, which passes it on.
        {{"", "", false},
         "spectator \"0\"\r\nsetinfo prx \"10.0.0.1:27500\"\r\ncl_proxyaddr \"\"\r\nconnect "
         "192.168.0.1:30000\r\n",
         {kServer, {p1}, {10, 20}, 30}},
        {{"", "", false},
         "spectator \"0\"\r\nsetinfo prx \"192.168.0.2:30001@10.0.0.1:27500\"\r\ncl_proxyaddr "
         "\"\"\r\nconnect 192.168.0.1:30000\r\n",
         {kServer, {p1, p2}, {10, 5, 20}, 35}},
    };
    // With proxies, prx joins the hops after the first and the destination with '@', while connect
    // names the first hop.
    for (const Case& c : cases) {
        // The address text is passed separately from the route; here it always matches kServer.
        const QByteArray bytes = ConnectFileBytes(c.player, "10.0.0.1:27500", c.route);
        EXPECT_EQ(bytes, c.expected) << c.expected.data();
        // The launcher finds this address and no other.
        EXPECT_EQ(ExtractConnect(bytes.toStdString(), bytes.size()).address,
                  c.route.firstHop().toString().toStdString());
    }
}

// Accepted links default the port to 27500, take the scheme in any case and allow one trailing
// slash. An optional role path, read in any case, picks Player or Spectator, and no path means
// Preference. Rejected links include qtvplay paths, queries, a slash after the role, other or
// malformed schemes, a missing host, spaces or ';', ports outside 1..65535, non-numeric or empty
// ports, and bare addresses.
TEST(ParseQwLink, AcceptsWellFormedLinksOnly)
{
    using enum LinkRole;
    const std::pair<const char*, std::optional<QwLink>> cases[] = {
        {"qw://quake.example.org", QwLink{{"quake.example.org", 27500}, Preference}},
        {"QW://10.0.0.5:27501", QwLink{{"10.0.0.5", 27501}, Preference}},
        {"qw://my_host-1.lan:65535/", QwLink{{"my_host-1.lan", 65535}, Preference}},
        {"qw://10.0.0.5/JOIN", QwLink{{"10.0.0.5", 27500}, Player}},
        {"qw://10.0.0.5:1/Observe", QwLink{{"10.0.0.5", 1}, Spectator}},
        {"qw://10.0.0.5/spectate", QwLink{{"10.0.0.5", 27500}, Spectator}},
        {"qw://2@qtv.example.org:28000/qtvplay", std::nullopt},
        {"qw://10.0.0.5/qtvplay", std::nullopt},
        {"qw://10.0.0.5:1/join?x=\"y\"", std::nullopt},
        {"qw://10.0.0.5/join/", std::nullopt},
        {"http://10.0.0.5:27500", std::nullopt},
        {"qw:/10.0.0.5", std::nullopt},
        {"qw://", std::nullopt},
        {"qw://:27500", std::nullopt},
        {"qw://a b", std::nullopt},
        {"qw://host;quit", std::nullopt},
        {"qw://host:0", std::nullopt},
        {"qw://host:65536", std::nullopt},
        {"qw://host:-1", std::nullopt},
        {"qw://host:27500x", std::nullopt},
        {"qw://host:", std::nullopt},
        {"10.0.0.5:27500", std::nullopt},
    };
    // The link is streamed so a failure names the case that broke.
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(ParseQwLink(QString::fromUtf8(link)), expected) << link;
}

// A game directory whose id1 and connect file differ in letter case from the usual names,
// and a recording stand-in for the launcher.
class JoinTest : public ::testing::Test {
protected:
    // The existing ID1/gamespy.cfg holds "old", so tests can see whether a join replaced that file
    // and whether a failure left it alone.
    JoinTest()
    {
        fs::create_directories(m_game / "ID1");
        WriteFile(m_game / "ID1/gamespy.cfg", "old");
        // The recorder stands at m_launcher, so every start the joiner makes is logged instead of
        // running a game.
        testing::InstallArgRecorder(m_launcher);
        qputenv("FENMARCH_RECORD", (m_scratch / "starts.log").c_str());
    }
    // Unset so the recorder's log location does not leak into later tests.
    ~JoinTest() override { qunsetenv("FENMARCH_RECORD"); }

    // Waits up to 20 s for count entries. A count of zero still waits 300 ms, so a stray start has
    // time to appear before the test asserts there were none.
    std::vector<testing::Recording> Starts(std::size_t count)
    {
        return testing::WaitForRecordings(m_scratch / "starts.log", count,
                                          std::chrono::milliseconds(count ? 20000 : 300));
    }

    TempDir m_game;
    TempDir m_scratch;
    // Lives in the scratch directory, so a test can remove it to make the start fail.
    fs::path m_launcher = m_scratch / "fenmarch";
    AtomicFileReplacer m_files;
    DetachedProgramRunner m_programs;
    // Declared after m_files and m_programs, which are built from member order and so exist before
    // the joiner is constructed.
    ServerJoiner m_joiner{m_files, m_programs, Q(m_launcher)};
    // The empty team means the team line is left out of the file.
    const ConnectPlayer m_player{"Newcomer", "", false};
};

TEST_F(JoinTest, WritesTheFileTheLauncherReadsAndStartsTheLauncherThere)
{
    QString error;
    // The empty braces are a direct route, so connect targets the given address.
    ASSERT_TRUE(m_joiner.join(Q(m_game.path()), m_player, "10.0.0.1:27500", {}, &error))
        << error.toStdString();
    EXPECT_EQ(ReadFile(m_game / "ID1/gamespy.cfg"),
              "name \"Newcomer\"\r\nspectator \"0\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr "
              "\"\"\r\nconnect 10.0.0.1:27500\r\n");
    // The joiner wrote into the ID1/gamespy.cfg it found instead of creating a file with another
    // letter case beside it.
    EXPECT_FALSE(fs::exists(m_game / "ID1/GameSpy.cfg"));
    // The launcher gets "+exec gamespy.cfg" and runs in the game directory.
    EXPECT_EQ(Starts(1),
              (std::vector<testing::Recording>{
                  {m_launcher.string(), {"+exec", "gamespy.cfg"}, m_game.path().string()}}));
}

TEST_F(JoinTest, FailuresNameWhatFailedAndLeaveTheOldFile)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString gameDir;
        std::string expectedError;
    };
    // A write cut short by a full disk keeps the old bytes and names the file.
    const testing::ChildOutcome outcome = testing::RunWithFileSizeLimit(10, [this] {
        QString error;
        return m_joiner.join(Q(m_game.path()), m_player, "10.0.0.1:27500", {}, &error)
                   ? std::string("joined")
                   : error.toStdString();
    });
    // The message names the full file path, followed after ": " by the cause.
    EXPECT_NE(outcome.report.find("Cannot write " + (m_game / "ID1/gamespy.cfg").string() + ": "),
              std::string::npos)
        << outcome.report;
    // The failed write left the previous bytes in place, not a partial file.
    EXPECT_EQ(ReadFile(m_game / "ID1/gamespy.cfg"), "old");

    TempDir noId1;
    // The missing-launcher case removes m_launcher, so it must come last among anything needing
    // the launcher.
    const Case cases[] = {
        {"no id1", [] {}, Q(noId1.path()), noId1.path().string() + " holds no id1 directory"},
        {"missing launcher", [this] { fs::remove(m_launcher); }, Q(m_game.path()),
         "Cannot start the launcher " + m_launcher.string() + ": "},
    };
    for (const Case& c : cases) {
        c.arrange();
        QString error;
        EXPECT_FALSE(m_joiner.join(c.gameDir, m_player, "10.0.0.1:27500", {}, &error)) << c.what;
        EXPECT_NE(error.toStdString().find(c.expectedError), std::string::npos)
            << c.what << ": " << error.toStdString();
    }
    // The joiner created no id1 or connect file in a directory that lacked id1.
    EXPECT_TRUE(fs::is_empty(noId1.path()));
    // No launcher started in any failure, including the child whose write was cut short.
    EXPECT_EQ(Starts(0).size(), 0u);
}

// The flow asks for a game directory only when none is known, keeps the one chosen, never
// stores the one given for the run, and adds joined servers to Recent.
TEST_F(JoinTest, FlowAsksForTheGameDirectoryOnceAndRecordsRecent)
{
    TempDir prefs;
    QSettings store(Q(prefs / "servers.ini"), QSettings::IniFormat);
    BrowserSettings settings(store);
    settings.setPlayerName("Newcomer");
    RecordingMessages messages;
    FixedChooser chooser;

    TempDir notAGame;
    // The empty second argument means no game directory was given for the run, so the stored one
    // is used or the chooser is asked.
    JoinFlow refused(settings, {}, m_joiner, messages, chooser);
    // A cancel fails silently, while a directory without id1 fails with one error, hence one error
    // after two attempts.
    for (const QString& answer : {QString(), Q(notAGame.path())}) {
        chooser.answer = answer; // cancelled, then a directory without id1
        EXPECT_FALSE(refused.join(nullptr, {{"10.0.0.1", 27500}, "10.0.0.1:27500", false, {}}));
    }
    EXPECT_EQ(chooser.asked, 2);
    // Neither answer is stored, so the next flow asks again.
    EXPECT_EQ(settings.gameDir(), QString());
    EXPECT_EQ(messages.errors.size(), 1);
    EXPECT_EQ(ReadFile(m_game / "ID1/gamespy.cfg"), "old");

    chooser.answer = Q(m_game.path());
    // The flow asks once more, taking the asked count to 3, stores the answer and asks no more for
    // the joins below.
    JoinFlow flow(settings, {}, m_joiner, messages, chooser);
    // Recent keeps the server as the player named it, and one joined through a proxy, not the
    // proxy. The connect file takes the name when it fits the launcher's 21-character address
    // box and the join is direct, otherwise the number.
    const ProxyRoute viaProxy{{0x0A000002, 27501}, {{0x0A000009, 30000}}, {5, 5}, 10};
    const std::tuple<JoinRequest, std::string> joins[] = {
        {{{"10.0.0.1", 27500}, "10.0.0.1:27500", true, {}}, "10.0.0.1:27500"},
        {{{"qw.example.org", 27500}, "10.0.0.2:27501", false, {}}, "qw.example.org:27500"},
        {{{"heronry.example.org", 27500}, "10.0.0.2:27501", false, {}}, "10.0.0.2:27501"},
        {{{"heronry.example.org", 27500}, "", false, {}}, "heronry.example.org:27500"},
        {{{"qw.example.org", 27501}, "10.0.0.2:27501", false, viaProxy}, "10.0.0.9:30000"},
    };
    for (const auto& [request, connected] : joins) {
        EXPECT_TRUE(flow.join(nullptr, request));
        EXPECT_TRUE(ReadFile(m_game / "ID1/gamespy.cfg").ends_with("connect " + connected + "\r\n"))
            << connected;
        // Every join puts the server as the player named it at the front of Recent.
        EXPECT_EQ(settings.recent().front(), request.server);
    }
    EXPECT_EQ(chooser.asked, 3);
    EXPECT_EQ(settings.gameDir(), Q(m_game.path()));
    // Newest first, with heronry.example.org listed once although joined twice, so five joins
    // leave four entries.
    EXPECT_EQ(settings.recent(), (QList<Endpoint>{{"qw.example.org", 27501},
                                                  {"heronry.example.org", 27500},
                                                  {"qw.example.org", 27500},
                                                  {"10.0.0.1", 27500}}));

    TempDir other;
    // The run's directory lacks id1. The join fails with an error naming that directory, and it
    // neither replaces the stored directory nor adds to Recent.
    JoinFlow overridden(settings, Q(other.path()), m_joiner, messages, chooser);
    EXPECT_FALSE(overridden.join(nullptr, {{"10.0.0.3", 27500}, "10.0.0.3:27500", false, {}}));
    EXPECT_EQ(settings.gameDir(), Q(m_game.path()));
    ASSERT_EQ(messages.errors.size(), 2);
    EXPECT_TRUE(messages.errors[1].contains(Q(other.path()))) << messages.errors[1].toStdString();
    EXPECT_EQ(settings.recent().size(), 4);
    // One launcher start for each of the five successful joins.
    EXPECT_EQ(Starts(5).size(), 5u);
}

// No row selected: the joins below are asked directly.
class NoSelection final : public ServerSelection {
    const ServerInfo* selectedServer() const override { return nullptr; }
    const ServerRoute* selectedRoute() const override { return nullptr; }
    const ServerSource* routeSource() const override { return nullptr; }
    OwnList selectedList() const override { return OwnList::None; }
};

// A Join goes into the running game through its FIFO when a reader is attached and the
// preference allows it, as the lines of the connect file with LF endings, and starts no
// launcher; otherwise the launcher starts. The connect file and Recent are kept either way.
TEST_F(JoinTest, JoinGoesIntoTheRunningGameOrElseStartsTheLauncher)
{
    TempDir prefs;
    TempDir pipes;
    QSettings store(Q(prefs / "servers.ini"), QSettings::IniFormat);
    BrowserSettings settings(store);
    settings.setPlayerName("reed");
    settings.setTeam("blue");
    // The pipe looks in the given directory for the user's FIFO and reads the join preference from
    // settings.
    RunningGamePipe pipe(settings, pipes.path().string(), ::getuid());
    const ServerJoiner joiner(m_files, m_programs, Q(m_launcher), &pipe);
    RecordingMessages messages;
    FixedChooser chooser;
    // The run's game directory is given, so the chooser is never asked here.
    JoinFlow flow(settings, Q(m_game.path()), joiner, messages, chooser);
    QWidget window;
    NoSelection selection;
    ServerActions actions(settings, flow, selection, &window);
    // Catches each statusMessage so its text can be checked per case.
    QSignalSpy status(&actions, &ServerActions::statusMessage);

    // Named as the pipe looks for it: the prefix followed by the login name.
    const fs::path fifo = pipes / ("ezquake_fifo_" + GamePipeLoginName());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ProxyRoute viaProxy{{0x0A000001, 27500}, {{0x0A000009, 30000}}, {5, 5}, 10};
    // Expected FIFO bytes. spectator is "1" to match the request's true third field, prx holds the
    // route's destination, and connect names the proxy.
    const QByteArray lines = "name \"reed\"\nteam \"blue\"\nspectator \"1\"\nsetinfo prx "
                             "\"10.0.0.1:27500\"\ncl_proxyaddr \"\"\nconnect 10.0.0.9:30000\n";
    struct Case {
        const char* what;
        bool reader;
        bool preference;
        JoinWay way;
        QString status;
    };
    // Status names the server as requested, then the proxy and the route's total of 10 ms.
    const Case cases[] = {
        {"a game reads its pipe", true, true, JoinWay::SentToGame,
         "Sent to the running game: qw.example.org:27500, through 10.0.0.9:30000 (10 ms)."},
        {"no game reads it", false, true, JoinWay::StartedLauncher,
         "Started Fenmarch: qw.example.org:27500, through 10.0.0.9:30000 (10 ms)."},
        {"the preference is off", true, false, JoinWay::StartedLauncher,
         "Started Fenmarch: qw.example.org:27500, through 10.0.0.9:30000 (10 ms)."},
    };
    int starts = 0;
    for (const Case& c : cases) {
        settings.setJoinRunningGame(c.preference);
        // Removed first, so each case proves its own join adds the server back.
        settings.removeRecent({"qw.example.org", 27500});
        // Opened non-blocking before the join, so the open does not wait for a writer and the pipe
        // sees a reader. -1 leaves the FIFO with no reader.
        const int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        EXPECT_EQ(actions.join({{"qw.example.org", 27500}, "10.0.0.1:27500", true, viaProxy}),
                  c.way)
            << c.what;
        char read[2048] = {};
        // A non-blocking read of an empty FIFO can return -1, which the max below turns into zero
        // bytes.
        const ssize_t size = reader >= 0 ? ::read(reader, read, sizeof read) : 0;
        ::close(reader);
        EXPECT_EQ(QByteArray(read, std::max<ssize_t>(size, 0)),
                  c.way == JoinWay::SentToGame ? lines : QByteArray())
            << c.what;
        // The connect file is written with CRLF endings even when the join goes to the running
        // game.
        EXPECT_EQ(ReadFile(m_game / "ID1/gamespy.cfg"),
                  QByteArray(lines).replace("\n", "\r\n").toStdString())
            << c.what;
        EXPECT_EQ(settings.recent().value(0), (Endpoint{"qw.example.org", 27500})) << c.what;
        ASSERT_FALSE(status.isEmpty()) << c.what;
        EXPECT_EQ(status.takeLast().at(0).toString(), c.status) << c.what;
        // Counts only the launcher starts, two over these cases, for the check after the loop.
        starts += c.way == JoinWay::StartedLauncher;
    }
    EXPECT_EQ(Starts(starts).size(), static_cast<std::size_t>(starts));
    // No case, including those with no reader, showed an error.
    EXPECT_TRUE(messages.errors.isEmpty());
}

} // namespace
} // namespace fenmarch
