/*
 * Starts games through DetachedProgramRunner, which really starts processes, from a temporary base
 * directory that the fixture makes current. A program that cannot run must be reported once and
 * make LaunchGame return false. Arg recorders installed as the proxy and the game append one
 * record per start to started-programs.log, and the tests count those records. The fixture clears
 * FENMARCH_RECORD so the records land in the base directory.
 */
#include "launch/launch_commands.h"
#include "launch/recording.h"
#include "platform/program_runner.h"
#include "proxy/test_fakes.h"
#include "support/processes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::FakePanel;
using testing::ScopedCurrentDir;
using testing::ScriptedMessages;
using testing::TempDir;

// Game starts through the real operating system, as the game buttons make them.
class GameStartFaultTest : public ::testing::Test {
protected:
    GameStartFaultTest()
    {
        unsetenv("FENMARCH_RECORD");
        std::filesystem::create_directory(base / "id1");
        state.proxyExe = "dorvin.exe";
        state.proxyCmdLine = "-n";
        state.closeOnStart = 1;
        // The same literal that JoinArguments returns for an empty argument list.
        panel.fields.m_strCmdLine = "no command line parameters";
    }

    bool Launch(const std::string& program)
    {
        return LaunchGame(program, "-window", state, panel, services);
    }

    TempDir base;
    ScopedCurrentDir inBase{base.path()};
    LauncherState state;
    FakePanel panel;
    ScriptedMessages messages;
    DetachedProgramRunner programs;
    AtomicFileReplacer files;
    Services services{messages, programs, files};
};

// A game that cannot run is reported and does not end the launcher, though close-on-start
// is set; the proxy started before it still runs.
TEST_F(GameStartFaultTest, AGameThatCannotRunIsReportedAndKeepsTheLauncherOpen)
{
    testing::InstallArgRecorder(base / "dorvin.exe");
    // Three different reasons exec fails: no such file, a file without the execute bit, and a
    // directory. The last two both give "Permission denied".
    testing::WriteFile(base / "plain.exe", "#!/bin/sh\nexit 0\n"); // no execute bit
    std::filesystem::create_directory(base / "folder.exe");
    panel.fields.m_bAutoProxyLaunch = 1;

    const std::pair<std::string, std::string> cases[] = {
        {"missing.exe", "No such file or directory"},
        {"plain.exe", "Permission denied"},
        {"folder.exe", "Permission denied"},
    };
    // Automatic proxy start is on, so each case starts the proxy before trying the game.
    for (const auto& [name, reason] : cases) {
        messages.shown.clear();
        EXPECT_FALSE(Launch(name)) << name;
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        EXPECT_TRUE(messages.shown[0].text.starts_with("Could not start " + name + ": "))
            << messages.shown[0].text;
        EXPECT_NE(messages.shown[0].text.find(reason), std::string::npos) << messages.shown[0].text;
    }
    // Three records: one proxy start per case. The failing games write none.
    EXPECT_EQ(testing::WaitForRecordings(base / "started-programs.log", 3).size(), 3u);
}

TEST_F(GameStartFaultTest, FiftyGameStartsWithTheProxyLeaveNoZombie)
{
    testing::InstallArgRecorder(base / "dorvin.exe");
    testing::InstallArgRecorder(base / "glqwcl.exe");
    state.closeOnStart = 0;
    panel.fields.m_bAutoProxyLaunch = 1;
    constexpr int kGameStarts = 50;
    for (int i = 0; i < kGameStarts; ++i)
        ASSERT_FALSE(Launch("glqwcl.exe"));
    EXPECT_TRUE(messages.shown.empty());

    // Each start runs both the proxy and the game, so 50 starts give 100 records.
    const auto records = testing::WaitForRecordings(base / "started-programs.log", 2 * kGameStarts);
    ASSERT_EQ(records.size(), 2u * kGameStarts);
    // Once things settle, no started child may be left unreaped.
    EXPECT_EQ(testing::ZombieChildrenAfterSettling(), 0);
}

} // namespace
} // namespace fenmarch
