/*
 * Tests SwitchSkin, which copies a configured source skin over the configured target file relative
 * to the current directory and reports the outcome through the MessageBoxes service. Each fixture
 * makes a fresh temporary directory current and builds a recording message box that answers OK, a
 * program runner that fails the test if started, and a real AtomicFileReplacer. Paths in
 * LauncherState use backslashes and must be found whatever their letter case. ExpectRefused
 * snapshots the directory tree before a switch, then checks that a refused switch changes no file
 * and shows exactly one failure report.
 */
#include "skins/skin_switcher.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "skins/skin_buttons.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace fenmarch {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// Old target contents; the explicit length 18 keeps the bytes after the embedded zero byte, so a
// target that was truncated or rewritten shows up in comparisons.
const std::string kOldSkin = std::string("old skin\0\x0a\x0d\xff bytes", 18);
// The success text Switch passes by default; a successful switch must show it unchanged.
const std::string kWhiteMessage =
    "Now using White Base Skin.\nCheck setup for source and target files if not ;)";

// Keeps every shown text with its type in order and answers kAnswerOk, so tests can count messages
// and compare their wording.
struct RecordingMessages final : MessageBoxes {
    std::vector<std::pair<std::string, int>> shown;
    int Show(const std::string& text, int type) override
    {
        shown.emplace_back(text, type);
        return kAnswerOk;
    }
};

// Any call marks the test failed and reports failure to the caller, so a switch that copies by
// running a program cannot pass.
struct NoPrograms final : ProgramRunner {
    bool Start(const std::string&, const std::vector<std::string>&, const std::string&,
               std::string*) override
    {
        ADD_FAILURE() << "switching a skin must not start a program";
        return false;
    }
};

// Every path at any depth below dir, as a set so two listings compare regardless of iteration
// order; a leftover temporary or a new file makes them differ.
std::set<fs::path> Listing(const fs::path& dir)
{
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        entries.insert(entry.path());
    return entries;
}

class SkinSwitcherTest : public ::testing::Test {
protected:
    TempDir base;
    // Declared after base, so the directory exists before it becomes current, and on destruction
    // the old current directory is restored before base removes the directory.
    ScopedCurrentDir inBase{base.path()};
    RecordingMessages messages;
    NoPrograms programs;
    AtomicFileReplacer realFiles;
    // Built from the three members above, which are constructed first because they are declared
    // first.
    Services services{messages, programs, realFiles};
    LauncherState state;

    void Switch(const std::string& source, const std::string& message = kWhiteMessage)
    {
        SwitchSkin(source, message, state, services);
    }

    // The one message shown must be the failure report for `source`, and nothing in the
    // base directory may have changed: no new file, no temporary left, the target intact.
    void ExpectRefused(const std::string& source, const std::string& reasonPart)
    {
        // ExpectRefused is called several times per test, so the trace names which source and
        // target failed.
        SCOPED_TRACE("source '" + source + "', target '" + state.skinTarget + "'");
        const std::set<fs::path> before = Listing(base.path());
        const bool targetExists = fs::exists(base / "qw/skins/base.pcx");
        // Cleared so the size check below counts only the message from this switch.
        messages.shown.clear();

        Switch(source);

        // An equal listing means no file was created and no temporary was left behind.
        EXPECT_EQ(Listing(base.path()), before);
        // When the target did not exist beforehand, the listing check already proves it was not
        // created.
        if (targetExists) {
            EXPECT_EQ(ReadFile(base / "qw/skins/base.pcx"), kOldSkin);
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        const auto& [text, type] = messages.shown.front();
        EXPECT_EQ(type, kMessageOk);
        EXPECT_TRUE(text.starts_with("Could not switch to the White Base Skin.\n")) << text;
        // An empty path is reported as "(not set)", so the expected text follows the same rule.
        EXPECT_NE(text.find("Source: " + (source.empty() ? "(not set)" : source)),
                  std::string::npos)
            << text;
        EXPECT_NE(
            text.find("Target: " + (state.skinTarget.empty() ? "(not set)" : state.skinTarget)),
            std::string::npos)
            << text;
        EXPECT_NE(text.find(reasonPart), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with("Check setup for source and target files.")) << text;
    }
};

// Each button's source is read from state through its pointer-to-member, so this also checks the
// button table wiring; expected lists the buttons in kSkinButtons order.
TEST_F(SkinSwitcherTest, EachButtonCopiesItsOwnSkinAndSaysWhichIsInUse)
{
    // Three distinct contents, some with zero, CR/LF and high bytes, so a copy of the wrong file
    // or a text-mode copy fails the comparison.
    WriteFile(base / "skins/original.pcx", std::string("original\0\xff", 10));
    WriteFile(base / "skins/white.pcx", "white\r\n\x1a");
    WriteFile(base / "skins/bright.pcx", "bright colored");
    WriteFile(base / "qw/skins/base.pcx", kOldSkin);
    state.skinOriginal = "skins\\original.pcx";
    state.skinModified1 = "skins\\white.pcx";
    state.skinModified2 = "skins\\bright.pcx";
    state.skinTarget = "qw\\skins\\base.pcx";

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"skins/original.pcx",
         "Now using Original Base Skin.\nCheck setup for source and target files if not ;)"},
        {"skins/white.pcx", kWhiteMessage},
        {"skins/bright.pcx",
         "Now using Bright Colored Base Skin.\nCheck setup for source and target files if not ;)"},
    };
    for (std::size_t i = 0; i < kSkinButtons.size(); ++i) {
        const SkinButton& button = kSkinButtons[i];
        SCOPED_TRACE(button.caption);
        messages.shown.clear();
        SwitchSkin(state.*button.source, button.message, state, services);
        EXPECT_EQ(ReadFile(base / "qw/skins/base.pcx"), ReadFile(base / expected[i].first));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.front(), std::make_pair(expected[i].second, kMessageOk));
    }
    // After three switches only the target remains in its directory: no temporary from any switch
    // is left.
    EXPECT_EQ(Listing(base / "qw/skins"), std::set<fs::path>{base / "qw/skins/base.pcx"});
}

// Directory names contain quotes, separators, command substitutions, operators and glob
// characters; if any name were handed to a shell, a "pwned" file would appear in the base
// directory.
TEST_F(SkinSwitcherTest, PathsAreFileNamesNeverShellWords)
{
    const std::vector<std::string> dirs = {
        "my skins",      "it's \"quoted\"",  "a;b",     "$(touch pwned)",
        "`touch pwned`", "x && touch pwned", "* ? [a]", "| tee pwned",
    };
    for (const std::string& dir : dirs) {
        SCOPED_TRACE(dir);
        WriteFile(base / dir / "skin file.pcx", "skin from " + dir);
        WriteFile(base / dir / "base.pcx", kOldSkin);
        // The target sits in the same odd directory, so both the source and target paths go
        // through the same handling.
        state.skinTarget = dir + "\\base.pcx";
        messages.shown.clear();

        Switch(dir + "\\skin file.pcx");

        EXPECT_EQ(ReadFile(base / dir / "base.pcx"), "skin from " + dir);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown.front().first, kWhiteMessage);
    }
    EXPECT_FALSE(fs::exists(base / "pwned"));
}

// The files exist only as "Skins/White.PCX" and "qw/skins/base.pcx"; a source and target spelled
// in other cases must still resolve to them.
TEST_F(SkinSwitcherTest, WindowsStylePathsFindFilesWhateverTheirCase)
{
    WriteFile(base / "Skins/White.PCX", "white");
    WriteFile(base / "qw/skins/base.pcx", kOldSkin);
    state.skinTarget = "QW\\SKINS\\BASE.PCX";

    Switch("skins\\white.pcx");

    EXPECT_EQ(ReadFile(base / "qw/skins/base.pcx"), "white");
    // The existing lowercase target is replaced in place rather than a second, upper-case file
    // being created beside it.
    EXPECT_EQ(Listing(base / "qw/skins"), std::set<fs::path>{base / "qw/skins/base.pcx"});
}

// Only the target's directory exists, so the switch must create the file rather than replace one.
TEST_F(SkinSwitcherTest, AMissingTargetFileIsCreated)
{
    WriteFile(base / "skins/white.pcx", "white");
    fs::create_directories(base / "qw/skins");
    state.skinTarget = "qw\\skins\\base.pcx";

    Switch("skins\\white.pcx");

    EXPECT_EQ(ReadFile(base / "qw/skins/base.pcx"), "white");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.front().first, kWhiteMessage);
}

TEST_F(SkinSwitcherTest, ASkinThatCannotBeCopiedLeavesTheTargetAsItWas)
{
    WriteFile(base / "skins/white.pcx", "white");
    WriteFile(base / "qw/skins/base.pcx", kOldSkin);
    // A regular file where a directory is expected, used by the target "not a dir\\base.pcx"
    // below.
    WriteFile(base / "not a dir", "a file");
    fs::create_directories(base / "skins/folder.pcx");
    // A FIFO is not a regular file, so it must be refused like a directory.
    ASSERT_EQ(mkfifo((base / "skins/fifo.pcx").c_str(), 0600), 0);
    WriteFile(base / "skins/huge.pcx", "");
    // Grows the file to one byte over kMaxSkinBytes without the test writing that many bytes.
    fs::resize_file(base / "skins/huge.pcx", kMaxSkinBytes + 1);

    state.skinTarget = "qw\\skins\\base.pcx";
    // Bad sources are tried against a valid target, then bad targets against a valid source, so
    // each refusal has a single cause.
    ExpectRefused("", "no source file is set up");
    ExpectRefused("skins\\missing.pcx", "cannot read the source file");
    ExpectRefused("skins\\folder.pcx", "cannot read the source file");
    ExpectRefused("skins\\fifo.pcx", "cannot read the source file");
    ExpectRefused("skins\\huge.pcx", "too large for a skin");

    state.skinTarget = "";
    ExpectRefused("skins\\white.pcx", "no target skin file is set up");
    state.skinTarget = "no such dir\\base.pcx";
    ExpectRefused("skins\\white.pcx", "cannot write the target file");
    state.skinTarget = "not a dir\\base.pcx";
    ExpectRefused("skins\\white.pcx", "cannot write the target file");
    // The target names an existing directory rather than a file.
    state.skinTarget = "qw\\skins";
    ExpectRefused("skins\\white.pcx", "cannot write the target file");
}

TEST_F(SkinSwitcherTest, AFullDiskLeavesTheTargetAsItWas)
{
    // 64 KiB, far past the 4096-byte limit below, so writing the new target must fail partway.
    WriteFile(base / "skins/white.pcx", std::string(64 * 1024, 'w'));
    WriteFile(base / "qw/skins/base.pcx", kOldSkin);
    state.skinTarget = "qw\\skins\\base.pcx";

    // Every write past 4 KiB fails as on a full disk.
    const testing::ScopedFileSizeLimit limit(4096);
    // Besides the message, ExpectRefused checks that no partial temporary is left and the target
    // still holds kOldSkin.
    ExpectRefused("skins\\white.pcx", "cannot write the target file");
}

} // namespace
} // namespace fenmarch
