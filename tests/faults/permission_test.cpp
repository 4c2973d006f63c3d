// Files and folders the player may not read or write. Permissions do not bind the superuser,
// so as root these skip themselves; ctest runs them again as an unprivileged user.

#include "config/reload.h"
#include "config/settings_file.h"
#include "faults/fault_support.h"
#include "launch/launch_commands.h"
#include "proxy/test_fakes.h"
#include "skins/skin_switcher.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fenmarch {
namespace {

namespace fs = std::filesystem;
using testing::FakePanel;
using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::ScriptedMessages;
using testing::Snapshot;
using testing::TempDir;
using testing::WriteFile;

// Readable and listable but not writable: nothing can be created, removed or renamed inside,
// though the files already there keep their own modes.
constexpr fs::perms kReadOnlyDir = fs::perms::owner_read | fs::perms::owner_exec;

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked before any file is written, so a skipped run leaves the fixture empty.
        if (::geteuid() == 0)
            GTEST_SKIP() << "permissions do not bind the superuser";
        WriteFile(base / "fenmarch.ini", SerializeSettings(testing::RealisticSettings()));
        WriteFile(base / "id1/GameSpy.cfg", testing::kGameSpyText);
        WriteFile(base / "id1/Fenmarch.cfg", "old script\n");
    }
    void TearDown() override
    {
        // Writable again, so the temporary directory can be removed.
        std::error_code ignored;
        // The error_code overloads never throw, so cleanup carries on past any entry it cannot
        // change.
        for (const auto& entry : fs::recursive_directory_iterator(base.path(), ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        // Done separately because the recursive iterator never yields its starting directory.
        fs::permissions(base.path(), fs::perms::owner_all, ignored);
    }

    TempDir base;
    ScopedCurrentDir cwd{base.path()};
};

TEST_F(PermissionTest, AnUnreadableSettingsFileIsSkippedWithoutAWord)
{
    // perms::none makes the file unreadable even to its owner. The reload must then leave both
    // state and panel alone and show no message.
    fs::permissions(base / "fenmarch.ini", fs::perms::none);
    LauncherState state;
    FakePanel panel;
    panel.fields.m_strCmdLine = "+name Bob";
    ScriptedMessages messages;
    ReloadConfig(state, panel, messages);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(state.vgaExe, "");
    EXPECT_EQ(panel.fields.m_strCmdLine, "+name Bob");
    // Read permission comes back only so the test can confirm the file still holds its original
    // bytes.
    fs::permissions(base / "fenmarch.ini", fs::perms::owner_read);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), SerializeSettings(testing::RealisticSettings()));
}

TEST_F(PermissionTest, SettingsThatCannotBeSavedKeepTheOldFileAndSayWhy)
{
    LauncherSettings changed = testing::RealisticSettings();
    changed.vgaExe = "other.exe";
    AtomicFileReplacer files;

    // A read-only base directory: no temporary file can be made beside the settings file.
    fs::permissions(base.path(), kReadOnlyDir);
    // Taken after the base becomes read-only, so a leftover temporary file or a replaced settings
    // file would show up as a difference.
    auto before = Snapshot(base.path());
    std::string error;
    EXPECT_FALSE(SaveSettings(changed, files, &error));
    EXPECT_TRUE(error.starts_with("Could not save fenmarch.ini: ")) << error;
    EXPECT_EQ(Snapshot(base.path()), before);

    // A settings file the player made read-only is not replaced behind their back.
    fs::permissions(base.path(), fs::perms::owner_all);
    // The directory is writable again, so the only thing refusing the save is the file's own
    // read-only mode; the test expects SaveSettings to respect it.
    fs::permissions(base / "fenmarch.ini", fs::perms::owner_read);
    before = Snapshot(base.path());
    error.clear();
    EXPECT_FALSE(SaveSettings(changed, files, &error));
    EXPECT_TRUE(error.starts_with("Could not save fenmarch.ini: ")) << error;
    EXPECT_EQ(Snapshot(base.path()), before);
}

TEST_F(PermissionTest, AReadOnlyDataFolderStopsTheGameStartBeforeAnythingRuns)
{
    // Only id1 is read-only, so the script inside it cannot be replaced while the rest of the base
    // stays writable.
    fs::permissions(base / "id1", kReadOnlyDir);
    const auto before = Snapshot(base.path());
    LauncherState state;
    state.proxyHost = "localhost";
    state.proxyExe = "dorvin.exe";
    FakePanel panel;
    panel.fields.m_strServerAddr = "192.0.2.7:27500";
    // Automatic address setting and automatic proxy start are both on, so the launch has to write
    // the script before starting anything else.
    panel.fields.m_bAutoProxyAddr = 1;
    panel.fields.m_bAutoProxyLaunch = 1;
    ScriptedMessages messages;
    testing::RecordingRunner programs;
    AtomicFileReplacer files;
    Services services{messages, programs, files};

    EXPECT_FALSE(LaunchGame("glqwcl.exe", "-window", state, panel, services));
    // RecordingRunner records every start, so an empty list means neither the proxy nor the game
    // was started.
    EXPECT_TRUE(programs.started.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.starts_with("Could not write id1/Fenmarch.cfg: "))
        << messages.shown[0].text;
    EXPECT_EQ(Snapshot(base.path()), before);
}

TEST_F(PermissionTest, AFolderThePlayerMayNotWriteLeavesTheSkinTargetAsItWas)
{
    WriteFile(base / "skins/white.pcx", "white");
    WriteFile(base / "qw/skins/base.pcx", "skin in use");
    // The source stays readable; only the target's folder refuses new entries, so the switch must
    // fail without touching base.pcx.
    fs::permissions(base / "qw/skins", kReadOnlyDir);
    const auto before = Snapshot(base.path());
    LauncherState state;
    state.skinTarget = "qw\\skins\\base.pcx";
    testing::FakeServices fakes;

    SwitchSkin("skins\\white.pcx", "Now using White Base Skin.", state, fakes.services);
    EXPECT_EQ(Snapshot(base.path()), before);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_NE(fakes.messages.shown[0].text.find("cannot write the target file"), std::string::npos)
        << fakes.messages.shown[0].text;
}

} // namespace
} // namespace fenmarch
