/*
 * Tests DetachedProgramRunner::Start against real processes. A /bin/sh script writes each argument
 * it received and its working directory into a report file, and the test polls for that file. The
 * script writes to a temporary name and renames it, so WaitForFile never reads a half-written
 * report. Programs that cannot be launched must make Start return false with a message.
 */
#include "platform/program_runner.h"
#include "support/processes.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// Each argument on its own line, then the working directory; renamed into place when done.
const std::string kReportScript = R"(printf '[%s]\n' "$@" > report.tmp; pwd >> report.tmp; )"
                                  R"(mv report.tmp report)";

// Polls every 20 ms for up to 500 tries, about ten seconds, because the detached child runs on its
// own. Returns a marker instead of failing, so the expectation shows that the file never appeared.
std::string WaitForFile(const std::filesystem::path& path)
{
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(path) ? ReadFile(path) : "(never written)";
}

TEST(DetachedProgramRunner, RunsTheProgramWithExactArgumentsAndDirectory)
{
    TempDir base;
    DetachedProgramRunner runner;
    std::string error;

    // With "-c", sh takes "sh" as $0, so only the later arguments reach "$@". Spaces, shell
    // metacharacters, an empty string and raw high bytes must all arrive unchanged, which shows
    // that nothing splits or expands them on the way.
    ASSERT_TRUE(runner.Start(
        "/bin/sh", {"-c", kReportScript, "sh", "two words", "a;b", "$HOME", "*", "", "\xE9\x80"},
        base.path().string(), &error))
        << error;
    // pwd prints the resolved directory, so the expected value is the canonical path in case the
    // temporary directory sits behind a symlink.
    const std::string dir = std::filesystem::canonical(base.path()).string();
    EXPECT_EQ(WaitForFile(base / "report"),
              "[two words]\n[a;b]\n[$HOME]\n[*]\n[]\n[\xE9\x80]\n" + dir + "\n");

    // Once it has ended, nothing of it is left behind.
    EXPECT_EQ(testing::ZombieChildrenAfterSettling(), 0);
}

TEST(DetachedProgramRunner, TakesABareNameFromTheCurrentDirectoryNotFromPath)
{
    TempDir base;
    WriteFile(base / "game.sh", "#!/bin/sh\n" + kReportScript + "\n");
    ASSERT_EQ(::chmod((base / "game.sh").c_str(), 0755), 0);
    ScopedCurrentDir cwd(base.path());
    DetachedProgramRunner runner;
    std::string error;

    ASSERT_TRUE(runner.Start("game.sh", {"+connect", "x"}, "", &error)) << error;
    EXPECT_EQ(WaitForFile(base / "report"),
              "[+connect]\n[x]\n" + std::filesystem::canonical(base.path()).string() + "\n");

    // A bare name is looked up only in the current directory, so "sh" fails even though /bin/sh
    // exists.
    EXPECT_FALSE(runner.Start("sh", {}, "", &error)); // /bin/sh exists, ./sh does not
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

TEST(DetachedProgramRunner, ReportsProgramsThatCannotStart)
{
    TempDir base;
    WriteFile(base / "data.txt", "not a program");
    DetachedProgramRunner runner;
    // Each start gets an empty message of its own, so no message is left over from another.
    const auto failureOf = [&](const std::filesystem::path& program,
                               const std::filesystem::path& workingDirectory = {}) {
        std::string error;
        EXPECT_FALSE(runner.Start(program.string(), {}, workingDirectory.string(), &error))
            << program;
        return error;
    };

    EXPECT_NE(failureOf(base / "missing").find("No such file or directory"), std::string::npos);
    EXPECT_NE(failureOf(base / "data.txt").find("Permission denied"), std::string::npos);
    // A directory, a missing working directory and an empty program name must each fail with some
    // message; the wording is not checked.
    EXPECT_NE(failureOf(base.path()), "");
    EXPECT_NE(failureOf("/bin/sh", base / "no-such-dir"), "");
    EXPECT_NE(failureOf(""), "");
}

} // namespace
} // namespace fenmarch
