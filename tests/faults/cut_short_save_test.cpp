/*
 * Checks that three kinds of save (the settings file, the proxy script and a skin copy) leave the
 * base directory untouched when writing stops partway. The fixture fills a temporary base
 * directory and makes it the current directory. ExpectEveryCutRefused runs the save once under
 * every file-size limit from zero up to one byte short of the full size, and compares a snapshot
 * of the whole directory with one taken first. It then runs the save with room for every byte.
 * Each run goes through RunWithFileSizeLimit, and the checks look only at the report string it
 * returns.
 */
#include "config/settings_file.h"
#include "faults/fault_support.h"
#include "platform/file_replacer.h"
#include "proxy/proxy_script.h"
#include "proxy/test_fakes.h"
#include "skins/skin_switcher.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::FakePanel;
using testing::ReadFile;
using testing::RunWithFileSizeLimit;
using testing::ScopedCurrentDir;
using testing::ScriptedMessages;
using testing::Snapshot;
using testing::TempDir;
using testing::WriteFile;

// The old contents that the new script may replace only when the whole write succeeds.
constexpr const char* kOldScript =
    "old script\r\nalias proxyautoexec \"say .connect 1.2.3.4:5\"\r\n";

// A base directory with an old settings file, an old script and an old skin in place; every
// save below is cut short after each possible number of bytes and must leave all of them,
// and the rest of the directory, exactly as they were.
class CutShortSaveTest : public ::testing::Test {
protected:
    CutShortSaveTest()
    {
        WriteFile(base / "fenmarch.ini", SerializeSettings(testing::RealisticSettings()));
        WriteFile(base / "id1/GameSpy.cfg", testing::kGameSpyText);
        WriteFile(base / "id1/Fenmarch.cfg", kOldScript);
        // The explicit length 11 ("old skin" is 8 bytes, plus NUL, 0xff and newline) keeps the
        // bytes from the NUL onward, which a C-string constructor would drop.
        WriteFile(base / "qw/skins/base.pcx", std::string("old skin\0\xff\x0a", 11));
        std::string skin;
        // 300 bytes covering every byte value: 37 is odd, so i * 37 % 256 runs through all 256
        // values before repeating. A cut copy therefore differs from the whole file at any length.
        for (int i = 0; i < 300; ++i)
            skin += static_cast<char>(i * 37 % 256);
        WriteFile(base / "skins/white.pcx", skin);
    }

    // Runs `save` once for every limit below `size` bytes, expecting a refusal each time,
    // and once with room for all of it, expecting success.
    void ExpectEveryCutRefused(std::size_t size, const std::function<std::string()>& save,
                               const std::function<void(const std::string&)>& checkReport,
                               const std::string& savedReport)
    {
        // Taken once, so every cut must leave the directory exactly as it was before the first
        // run.
        const auto before = Snapshot(base.path());
        for (std::size_t limit = 0; limit < size; ++limit) {
            // Limit 0 allows no byte to be written, and limit size - 1 allows all but the last.
            // Requiring exitedNormally means the save must report the failure rather than end
            // abnormally when it hits the limit.
            const testing::ChildOutcome outcome = RunWithFileSizeLimit(limit, save);
            SCOPED_TRACE("write stopped after " + std::to_string(limit) + " of " +
                         std::to_string(size) + " bytes");
            ASSERT_TRUE(outcome.exitedNormally);
            checkReport(outcome.report);
            // ASSERT stops at the first limit that changes anything, and the trace above names
            // that limit.
            ASSERT_EQ(Snapshot(base.path()), before);
        }
        // Exactly `size` bytes must be enough, so `size` has to be the exact number of bytes the
        // save writes.
        const testing::ChildOutcome whole = RunWithFileSizeLimit(size, save);
        ASSERT_TRUE(whole.exitedNormally);
        EXPECT_EQ(whole.report, savedReport);
    }

    TempDir base;
    ScopedCurrentDir cwd{base.path()};
};

TEST_F(CutShortSaveTest, SettingsSaveKeepsTheOldFileAndSaysWhy)
{
    LauncherSettings changed = testing::RealisticSettings();
    changed.glCmdLine = std::string(255, 'g'); // the shortest text in the 16-bit length form
    changed.proxyCommands = "bind y \"say bye\"";
    // Taken from the same changed settings that are saved, so the loop covers every byte of the
    // new file.
    const std::string bytes = SerializeSettings(changed);

    ExpectEveryCutRefused(
        bytes.size(),
        [&] {
            AtomicFileReplacer files;
            std::string error;
            // Turns the bool result into a report: "saved" on success, otherwise the text
            // SaveSettings put in `error`.
            return SaveSettings(changed, files, &error) ? std::string("saved") : error;
        },
        [](const std::string& report) {
            const std::string prefix = "Could not save fenmarch.ini: ";
            ASSERT_TRUE(report.starts_with(prefix)) << report;
            // Requires at least two characters after the prefix, so a lone stray character does
            // not pass as a reason.
            EXPECT_GT(report.size(), prefix.size() + 1) << "no reason given";
        },
        "saved");
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), bytes);
}

TEST_F(CutShortSaveTest, ScriptWriteKeepsTheOldScriptAndStopsTheCaller)
{
    LauncherState state;
    state.proxyHost = "localhost";
    state.proxyCommands = " ; bind x y";
    state.connectHead = "name \"Big Bob\"\r\nteam red\r\n";
    state.connectTail = "\r\nskin y\r\n";
    // Counts the head, the alias line built from the panel's server address and proxyCommands, and
    // the tail. The final check compares only this length against the written script.
    const std::size_t scriptSize =
        state.connectHead.size() + state.connectTail.size() +
        std::string("alias proxyautoexec \"say .connect 192.0.2.7:27500 ; bind x y\"").size();

    ExpectEveryCutRefused(
        scriptSize,
        [&] {
            FakePanel panel;
            panel.fields.m_strServerAddr = "192.0.2.7:27500";
            ScriptedMessages messages;
            testing::RecordingRunner programs;
            AtomicFileReplacer files;
            Services services{messages, programs, files};
            // A false return is what stops the caller. The report joins that outcome with every
            // message shown, one per line.
            const bool written = SetProxyAddress(state, panel, services);
            std::string report = written ? "written" : "stopped";
            for (const auto& shown : messages.shown)
                report += "\n" + shown.text;
            return report;
        },
        [](const std::string& report) {
            // A refused write must return false, and the first message it shows must start with
            // this text.
            const std::string prefix = "stopped\nCould not write id1/Fenmarch.cfg: ";
            ASSERT_TRUE(report.starts_with(prefix)) << report;
            EXPECT_GT(report.size(), prefix.size()) << "no reason given";
        },
        "written");
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg").size(), scriptSize);
}

TEST_F(CutShortSaveTest, SkinSwitchKeepsTheOldSkinAndSaysWhy)
{
    LauncherState state;
    // The target uses backslash separators, as the settings store paths, and points at the old
    // skin the fixture wrote.
    state.skinTarget = "qw\\skins\\base.pcx";
    const std::string message =
        "Now using White Base Skin.\nCheck setup for source and target files if not ;)";
    const std::string skin = ReadFile(base / "skins/white.pcx");

    ExpectEveryCutRefused(
        skin.size(),
        [&] {
            ScriptedMessages messages;
            testing::RecordingRunner programs;
            AtomicFileReplacer files;
            Services services{messages, programs, files};
            SwitchSkin("skins\\white.pcx", message, state, services);
            // Exactly one message is expected. Any other count gives "?", which matches neither
            // the success text nor the failure prefix.
            return messages.shown.size() == 1 ? messages.shown[0].text : std::string("?");
        },
        [](const std::string& report) {
            ASSERT_TRUE(report.starts_with("Could not switch to the White Base Skin.\n")) << report;
            EXPECT_NE(report.find("Reason: cannot write the target file: "), std::string::npos)
                << report;
        },
        message);
    // After the final run, the target holds all 300 new bytes.
    EXPECT_EQ(ReadFile(base / "qw/skins/base.pcx"), skin);
}

} // namespace
} // namespace fenmarch
