/*
 * Tests LaunchGame and LaunchProxy against fakes that record shown messages, started programs and
 * panel transfers, and in RealLaunchTest against real detached processes that log how they were
 * started. Each test starts from the fixture's LauncherState and FakePanel, changes a few fields,
 * launches, and then checks several things: the confirmation texts, the program paths resolved
 * against the temporary base directory, the argument words and whether id1/Fenmarch.cfg was
 * written. With both auto flags set, the proxy is expected to start first. The command line box
 * and the script are expected to be updated before any confirmation box, and the game then gets
 * the proxy connect line.
 */
#include "launch/launch_commands.h"

#include "launch/recording.h"
#include "proxy/test_fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fenmarch {
namespace {

using testing::FakePanel;
using testing::FakeServices;
using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;
using Args = std::vector<std::string>;

// The script expected in id1/Fenmarch.cfg. It is connectHead, then an alias line made from the
// panel's server address followed by proxyCommands, then connectTail, in that order.
const std::string kScript =
    "name x\nalias proxyautoexec \"say .connect 192.0.2.7:27500 ; bind x y\"\nskin y\n";
// What the panel's command line becomes when the proxy address step runs: connect to proxyHost and
// execute the written script.
const std::string kProxyLine = "+connect localhost +exec Fenmarch.cfg";

class LaunchTest : public ::testing::Test {
protected:
    // id1 must exist, or writing the script fails. askConfirm = 1 makes every start show an
    // OK/Cancel box, which the fake lets through when no answers are queued.
    LaunchTest()
    {
        std::filesystem::create_directory(base / "id1");
        state.glExe = "glqwcl.exe";
        state.glCmdLine = "-window";
        state.proxyExe = "dorvin.exe";
        state.proxyCmdLine = "-n";
        state.proxyHost = "localhost";
        state.proxyCommands = " ; bind x y";
        state.connectHead = "name x\n";
        state.connectTail = "\nskin y\n";
        state.askConfirm = 1;
        // This literal counts as an empty panel command line, as the first test shows, but only
        // when it matches exactly.
        panel.fields.m_strCmdLine = "no command line parameters";
        panel.fields.m_strServerAddr = "192.0.2.7:27500";
    }

    // Returns whether the launcher should close. The tests expect true only when closeOnStart is
    // set and the game itself was started.
    bool LaunchGl()
    {
        return LaunchGame(state.glExe, state.glCmdLine, state, panel, fake.services);
    }
    // Texts of all message boxes shown so far, in order, without their types.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : fake.messages.shown)
            texts.push_back(shown.text);
        return texts;
    }
    std::string InBase(const std::string& name) const { return (base / name).string(); }

    // base is declared before inBase, so the directory exists before ScopedCurrentDir moves into
    // it, because members are built in declaration order.
    TempDir base;
    ScopedCurrentDir inBase{base.path()};
    LauncherState state;
    FakePanel panel;
    FakeServices fake;
};

TEST_F(LaunchTest, GameGetsItsBuildsCommandLineAndThePanelsCommandLine)
{
    // With the default literal the panel part is dropped, leaving glCmdLine plus its trailing
    // blank in the box.
    EXPECT_FALSE(LaunchGl());
    panel.fields.m_strCmdLine = "+name \"Big Bob\" -mem 32";
    EXPECT_FALSE(LaunchGl());
    // The literal with anything added is handed on as typed.
    panel.fields.m_strCmdLine = "no command line parameters ";
    EXPECT_FALSE(LaunchGl());

    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Full Command Line: glqwcl.exe -window ",
                           "Full Command Line: glqwcl.exe -window +name \"Big Bob\" -mem 32",
                           "Full Command Line: glqwcl.exe -window no command line parameters ",
                       }));
    ASSERT_EQ(fake.programs.started.size(), 3u);
    EXPECT_EQ(fake.programs.started[0].program, InBase("glqwcl.exe"));
    EXPECT_EQ(fake.programs.started[0].arguments, Args{"-window"});
    // A quoted pair of words stays one argument, with the quotes removed.
    EXPECT_EQ(fake.programs.started[1].arguments,
              (Args{"-window", "+name", "Big Bob", "-mem", "32"}));
    EXPECT_EQ(fake.programs.started[2].arguments,
              (Args{"-window", "no", "command", "line", "parameters"}));
    // Nothing was read back from the controls, and nothing else happened.
    EXPECT_TRUE(panel.transfers.empty());
    EXPECT_FALSE(std::filesystem::exists(base / "id1/Fenmarch.cfg"));
}

TEST_F(LaunchTest, BothAutoStepsRunFirstAndInOrder)
{
    panel.fields.m_bAutoProxyAddr = 1;
    panel.fields.m_bAutoProxyLaunch = 1;
    std::vector<std::pair<std::string, std::string>> seenAtBox; // command line box, script file
    // Captures the command line field and the script at the moment each box appears. This proves
    // both were updated before the proxy's box, not just by the end.
    fake.messages.onShow = [&](const std::string&) {
        seenAtBox.emplace_back(panel.fields.m_strCmdLine, ReadFile(base / "id1/Fenmarch.cfg"));
    };
    EXPECT_FALSE(LaunchGl());

    // The proxy box comes first. Its two blanks before -n come from joining the proxy parts the
    // way StartProgram does.
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "Full Command Line: dorvin.exe  -n ",
                           "Full Command Line: glqwcl.exe -window " + kProxyLine,
                       }));
    const std::pair<std::string, std::string> updated{kProxyLine, kScript};
    EXPECT_EQ(seenAtBox, (std::vector{updated, updated}));
    // Exactly one transfer, with the value false, is recorded. The first test shows that none
    // happen without the auto steps.
    EXPECT_EQ(panel.transfers, std::vector<bool>{false});

    ASSERT_EQ(fake.programs.started.size(), 2u);
    EXPECT_EQ(fake.programs.started[0].program, InBase("dorvin.exe"));
    EXPECT_EQ(fake.programs.started[0].arguments, Args{"-n"});
    EXPECT_EQ(fake.programs.started[1].program, InBase("glqwcl.exe"));
    EXPECT_EQ(fake.programs.started[1].arguments,
              (Args{"-window", "+connect", "localhost", "+exec", "Fenmarch.cfg"}));
}

TEST_F(LaunchTest, CancelledProxyOrMissingAddressDoesNotStopTheGame)
{
    panel.fields.m_bAutoProxyLaunch = 1;
    // The first answer cancels the proxy and the second lets the game through, so only the game is
    // started.
    fake.messages.answers = {kAnswerCancel, kAnswerOk};
    LaunchGl();
    ASSERT_EQ(fake.programs.started.size(), 1u);
    EXPECT_EQ(fake.programs.started[0].program, InBase("glqwcl.exe"));

    panel.fields.m_bAutoProxyLaunch = 0;
    panel.fields.m_bAutoProxyAddr = 1;
    // A server address of "not found" makes the address step report and skip itself. With
    // askConfirm 0 that report is the only box, and the game gets only glCmdLine.
    panel.fields.m_strServerAddr = "not found";
    state.askConfirm = 0;
    fake.messages.shown.clear();
    LaunchGl();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text.substr(0, 31), "Connect information not found i");
    ASSERT_EQ(fake.programs.started.size(), 2u);
    EXPECT_EQ(fake.programs.started[1].arguments, Args{"-window"});
}

TEST_F(LaunchTest, FailedScriptWriteStopsTheGameStart)
{
    std::filesystem::remove(base / "id1");
    // A plain file where id1 should be makes the script write fail. Nothing starts, not even the
    // proxy, and false is returned despite closeOnStart.
    WriteFile(base / "id1", "not a directory");
    panel.fields.m_bAutoProxyAddr = 1;
    panel.fields.m_bAutoProxyLaunch = 1;
    state.closeOnStart = 1;
    EXPECT_FALSE(LaunchGl());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text.rfind("Could not write id1/Fenmarch.cfg: ", 0), 0u);
    EXPECT_TRUE(fake.programs.started.empty());
}

TEST_F(LaunchTest, CloseOnStartOnlyAfterAGameStart)
{
    state.closeOnStart = 1;
    // closeOnStart with a confirmed, successful game start is the only case expected to return
    // true.
    EXPECT_TRUE(LaunchGl());

    fake.messages.answers = {kAnswerCancel};
    EXPECT_FALSE(LaunchGl());

    // failWith makes the fake runner fail with this text, and the launcher reports it after "Could
    // not start" and the program name.
    fake.programs.failWith = "execv: No such file or directory";
    EXPECT_FALSE(LaunchGl());
    EXPECT_EQ(fake.messages.shown.back().text,
              "Could not start glqwcl.exe: execv: No such file or directory");

    fake.programs.failWith.clear();
    state.closeOnStart = 0;
    EXPECT_FALSE(LaunchGl());

    // A proxy started on the way never counts as the game's start.
    state.closeOnStart = 1;
    panel.fields.m_bAutoProxyLaunch = 1;
    // OK starts the proxy and Cancel stops the game.
    fake.messages.answers = {kAnswerOk, kAnswerCancel};
    EXPECT_FALSE(LaunchGl());
}

TEST_F(LaunchTest, ProxyStartsWithItsOwnCommandLine)
{
    state.closeOnStart = 1;
    // LaunchProxy takes no panel. Its arguments come only from proxyCmdLine, split into words.
    LaunchProxy(state, fake.services);
    state.askConfirm = 0;
    state.proxyCmdLine = "-p 27500 +name \"q w\"";
    // With askConfirm 0 this start shows no box, and the quoted "q w" stays one argument.
    LaunchProxy(state, fake.services);

    EXPECT_EQ(Shown(), std::vector<std::string>{"Full Command Line: dorvin.exe  -n "});
    ASSERT_EQ(fake.programs.started.size(), 2u);
    EXPECT_EQ(fake.programs.started[0].arguments, Args{"-n"});
    EXPECT_EQ(fake.programs.started[1].arguments, (Args{"-p", "27500", "+name", "q w"}));
}

// Real processes: proxy and game are copies of the stand-in program.
class RealLaunchTest : public LaunchTest {
protected:
    // Clears FENMARCH_RECORD so an inherited value cannot change how the recorder copies behave.
    // The tests read started-programs.log in base.
    RealLaunchTest() { unsetenv("FENMARCH_RECORD"); }

    DetachedProgramRunner programs;
    // Real processes are started, but messages and files still go through the fakes, so boxes stay
    // scripted.
    Services realServices{fake.messages, programs, fake.files};
};

TEST_F(RealLaunchTest, AutoProxyAndGameStartForReal)
{
    testing::InstallArgRecorder(base / "dorvin.exe");
    testing::InstallArgRecorder(base / "glqwcl.exe");
    panel.fields.m_bAutoProxyAddr = 1;
    panel.fields.m_bAutoProxyLaunch = 1;
    state.closeOnStart = 1;
    EXPECT_TRUE(LaunchGame(state.glExe, state.glCmdLine, state, panel, realServices));

    // Detached programs finish in any order, so the log is polled for two records and then sorted
    // by program path.
    auto records = testing::WaitForRecordings(base / "started-programs.log", 2);
    ASSERT_EQ(records.size(), 2u);
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.program < b.program; });
    EXPECT_EQ(records[0].program, InBase("dorvin.exe"));
    EXPECT_EQ(records[0].arguments, Args{"-n"});
    EXPECT_EQ(records[1].program, InBase("glqwcl.exe"));
    EXPECT_EQ(records[1].arguments,
              (Args{"-window", "+connect", "localhost", "+exec", "Fenmarch.cfg"}));
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"), kScript);
}

TEST_F(RealLaunchTest, MissingGameKeepsTheLauncherOpen)
{
    state.closeOnStart = 1;
    state.askConfirm = 0;
    // No game file exists in base, so the real runner's failure is shown and false is returned
    // even with closeOnStart.
    EXPECT_FALSE(LaunchGame(state.glExe, state.glCmdLine, state, panel, realServices));
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text.rfind("Could not start glqwcl.exe: ", 0), 0u);
}

} // namespace
} // namespace fenmarch
