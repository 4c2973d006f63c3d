/*
 * Tests StartProgram. It resolves a program name against the current directory, asks for
 * confirmation only when confirm is 1, splits the configured and extra parts into argument words
 * and hands the result to the program runner. It returns 1 when the program was started and 0
 * otherwise. The fake-based fixture checks confirmation texts, resolved paths, working directory
 * and word lists. RealStartTest repeats key cases with DetachedProgramRunner and copies of
 * fenmarch_arg_recorder, whose logged argv and working directory are compared. Every failure is
 * expected to show one box starting "Could not start" with the program name.
 */
#include "launch/program_starter.h"

#include "launch/recording.h"
#include "proxy/test_fakes.h"
#include "support/processes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::FakeServices;
using testing::ScopedCurrentDir;
using testing::TempDir;
using Args = std::vector<std::string>;

class StartProgramTest : public ::testing::Test {
protected:
    // confirm is passed through unchanged, so the tests can try values other than 0 and 1.
    int Start(int confirm, const std::string& program, const std::string& args,
              const std::string& extra)
    {
        return StartProgram(confirm, program, args, extra, fake.services);
    }
    std::string InBase(const std::string& name) const { return (base / name).string(); }

    TempDir base;
    ScopedCurrentDir inBase{base.path()};
    FakeServices fake;
};

TEST_F(StartProgramTest, ConfirmationShowsTheFullCommandLineAsJoined)
{
    fake.messages.answers = {kAnswerOk, kAnswerOk};
    // "Full Command Line: " is followed by the parts joined with nothing added: "glqwcl.exe " +
    // "-window " + "" gives "glqwcl.exe -window ".
    EXPECT_EQ(Start(1, "glqwcl.exe ", "-window ", ""), 1);
    // "dorvin.exe " + " " + "-n " gives the two blanks before -n.
    EXPECT_EQ(Start(1, "dorvin.exe ", " ", "-n "), 1);
    ASSERT_EQ(fake.messages.shown.size(), 2u);
    EXPECT_EQ(fake.messages.shown[0].text, "Full Command Line: glqwcl.exe -window ");
    EXPECT_EQ(fake.messages.shown[0].type, kMessageOkCancel);
    EXPECT_EQ(fake.messages.shown[1].text, "Full Command Line: dorvin.exe  -n ");
    EXPECT_EQ(fake.programs.started.size(), 2u);
}

TEST_F(StartProgramTest, CancelStartsNothing)
{
    fake.messages.answers = {kAnswerCancel};
    EXPECT_EQ(Start(1, "glqwcl.exe ", "-window ", ""), 0);
    EXPECT_TRUE(fake.programs.started.empty());
}

TEST_F(StartProgramTest, OnlyConfirmOneAsks)
{
    // 0, 2 and -1 all start without a box, because only 1 asks.
    for (const int confirm : {0, 2, -1})
        EXPECT_EQ(Start(confirm, "qwcl.exe ", " ", ""), 1);
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(fake.programs.started.size(), 3u);
}

TEST_F(StartProgramTest, ProgramNameIsMappedAndOnlyOneTrailingBlankDropped)
{
    // Only an upper-case file exists under QW. The lower-case name with a backslash still resolves
    // to it, because separators become '/' and case is matched against the disk.
    testing::WriteFile(base / "QW/GLQWCL.EXE", "");
    Start(0, "qw\\glqwcl.exe ", " ", "");
    // Only one of the two trailing blanks is dropped. The name keeps a blank, matches no file, and
    // is still passed on under base.
    Start(0, "qwcl.exe  ", " ", "");
    // An absolute path is used as given, not joined to base.
    Start(0, "/opt/qw/qwcl ", " ", "");
    Start(0, "qwcl.exe", "", "");
    ASSERT_EQ(fake.programs.started.size(), 4u);
    EXPECT_EQ(fake.programs.started[0].program, InBase("QW/GLQWCL.EXE"));
    // The working directory is the current one, which the fixture set to base.
    EXPECT_EQ(fake.programs.started[0].workingDirectory, base.path().string());
    EXPECT_EQ(fake.programs.started[1].program, InBase("qwcl.exe "));
    EXPECT_EQ(fake.programs.started[2].program, "/opt/qw/qwcl");
    EXPECT_EQ(fake.programs.started[3].program, InBase("qwcl.exe"));
}

TEST_F(StartProgramTest, ArgumentsAreTheWordsAfterTheProgram)
{
    // Each case is configured part, extra part and expected words. The parts are concatenated,
    // then split at blanks; double quotes group words and are removed, \" gives a literal quote,
    // and "" gives an empty word. For example, "-window " + "\"\" x" gives -window, an empty word,
    // and x.
    const std::vector<std::pair<std::pair<std::string, std::string>, Args>> cases = {
        {{"-window ", ""}, {"-window"}},
        {{" ", "-n "}, {"-n"}},
        {{" ", ""}, {}},
        {{"", ""}, {}},
        {{"-window +gl_flashblend 1 ", "+connect localhost +exec Fenmarch.cfg"},
         {"-window", "+gl_flashblend", "1", "+connect", "localhost", "+exec", "Fenmarch.cfg"}},
        {{"-mem 32 ", "+name \"Big Bob\" +team \\\"red\\\""},
         {"-mem", "32", "+name", "Big Bob", "+team", "\"red\""}},
        {{"-window ", "\"\" x"}, {"-window", "", "x"}},
        // A quote left open in the configured part runs on into the last part.
        {{"\"-game my ", "mod\""}, {"-game my  mod"}},
        {{"-window ", "no command line parameters "},
         {"-window", "no", "command", "line", "parameters"}},
    };
    for (const auto& [line, expected] : cases) {
        // Cleared for each case, so index 0 is this case's start.
        fake.programs.started.clear();
        ASSERT_EQ(Start(0, "qwcl.exe ", line.first, line.second), 1);
        ASSERT_EQ(fake.programs.started.size(), 1u);
        EXPECT_EQ(fake.programs.started[0].arguments, expected)
            << "[" << line.first << "][" << line.second << "]";
    }
}

TEST_F(StartProgramTest, FailedStartIsReportedAndCountsAsNotStarted)
{
    // A runner failure returns 0 and shows an OK-only box. The box gives the program name without
    // its trailing blank, then the runner's error text.
    fake.programs.failWith = "execv: No such file or directory";
    EXPECT_EQ(Start(0, "qwcl.exe ", "-window ", ""), 0);
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text,
              "Could not start qwcl.exe: execv: No such file or directory");
    EXPECT_EQ(fake.messages.shown[0].type, kMessageOk);
}

TEST_F(StartProgramTest, EmptyProgramNameIsReportedWithoutAStart)
{
    // A name that is blank or empty once the trailing blank is dropped is refused before the
    // runner is called. The message shows an empty name.
    EXPECT_EQ(Start(0, " ", " ", ""), 0);
    EXPECT_EQ(Start(0, "", " ", ""), 0);
    EXPECT_TRUE(fake.programs.started.empty());
    ASSERT_EQ(fake.messages.shown.size(), 2u);
    EXPECT_EQ(fake.messages.shown[0].text, "Could not start : no program file name is set");
}

// The same with real processes: the stand-in program records how it was started.
class RealStartTest : public ::testing::Test {
protected:
    RealStartTest() { unsetenv("FENMARCH_RECORD"); }

    int Start(const std::string& program, const std::string& args, const std::string& extra)
    {
        return StartProgram(0, program, args, extra, services);
    }
    std::filesystem::path Log() const { return base / "started-programs.log"; }

    TempDir base;
    ScopedCurrentDir inBase{base.path()};
    testing::ScriptedMessages messages;
    DetachedProgramRunner programs;
    AtomicFileReplacer files;
    // Declared after messages, programs and files, which it refers to, so those are built first.
    Services services{messages, programs, files};
};

TEST_F(RealStartTest, ProgramReceivesExactlyTheWordsAndTheCurrentDirectory)
{
    // Only the upper-case file exists, so the real start also depends on the name mapping.
    testing::InstallArgRecorder(base / "GLQWCL.EXE");
    // An escaped quote, an empty quoted word and a word with bytes above 0x7F must all reach argv
    // exactly.
    ASSERT_EQ(Start("glqwcl.exe ", "-window ",
                    "+connect localhost \"+name Big Bob\" say\\\"hi\\\" \"\" \xc3\xa9t\xc3\xa9"),
              1);
    const auto records = testing::WaitForRecordings(Log(), 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].program, (base / "GLQWCL.EXE").string());
    EXPECT_EQ(records[0].arguments, (Args{"-window", "+connect", "localhost", "+name Big Bob",
                                          "say\"hi\"", "", "\xc3\xa9t\xc3\xa9"}));
    // canonical, because a working directory read by the process has symbolic links resolved, and
    // the temp path may contain one.
    EXPECT_EQ(records[0].workingDirectory, std::filesystem::canonical(base.path()).string());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RealStartTest, ProgramsThatCannotRunAreReported)
{
    // Three cases that cannot run: no file, a file without execute permission, and a directory.
    // Each must give one box with the name and a non-empty reason.
    testing::WriteFile(base / "plain.exe", "not a program");
    std::filesystem::permissions(base / "plain.exe", std::filesystem::perms::owner_read);
    std::filesystem::create_directory(base / "folder.exe");
    for (const std::string name : {"missing.exe", "plain.exe", "folder.exe"}) {
        messages.shown.clear();
        EXPECT_EQ(Start(name + " ", "-window ", ""), 0) << name;
        ASSERT_EQ(messages.shown.size(), 1u) << name;
        const std::string prefix = "Could not start " + name + ": ";
        EXPECT_EQ(messages.shown[0].text.substr(0, prefix.size()), prefix);
        EXPECT_GT(messages.shown[0].text.size(), prefix.size());
    }
}

TEST_F(RealStartTest, ManyStartsLeaveNoZombies)
{
    testing::InstallArgRecorder(base / "qwcl.exe");
    // Many quick starts, so any exited child left unreaped would show up as a zombie.
    constexpr int kStarts = 40;
    for (int i = 0; i < kStarts; ++i)
        ASSERT_EQ(Start("qwcl.exe ", std::to_string(i) + " ", ""), 1);
    const auto records = testing::WaitForRecordings(Log(), kStarts);
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kStarts));
    // The stand-ins have ended; their exits are collected without the launcher waiting.
    EXPECT_EQ(testing::ZombieChildrenAfterSettling(), 0);
}

} // namespace
} // namespace fenmarch
