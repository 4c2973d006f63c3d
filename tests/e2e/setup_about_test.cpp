#include "launcher_fixture.h"

#include "config/settings_format.h"
#include "version.h"

#include <sys/stat.h>

namespace fenmarch::e2e {
namespace {

// The setup dialog's tab stops in tab order, counted from its first edit box.
constexpr int kSetupToCloseOnStart = 17;
constexpr int kSetupToCancel = 19;

ino_t InodeOf(const std::filesystem::path& file)
{
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_ino;
}

class SetupTest : public LauncherTest {
protected:
    // Opens the setup dialog from the panel's first tab stop and checks that it came up.
    void OpenSetup()
    {
        PressPanelButton(kSetup);
        const WindowId setup = WaitForWindows(2);
        EXPECT_EQ(m_display->WindowCaption(setup), "Fenmarch V " FENMARCH_VERSION_SHORT " Setup");
    }
    // Replaces the text of the focused edit box.
    void Retype(const std::string& text)
    {
        Press({"ctrl+a"});
        Type(text);
    }
    std::vector<std::string> Tabs(int count)
    {
        return std::vector<std::string>(static_cast<std::size_t>(count), "Tab");
    }
};

// OK saves every field in file order, and the panel works with the new settings at once:
// the changed client starts and the new close-on-start ends the launcher.
TEST_F(SetupTest, OkSavesTheSettingsAndThePanelUsesThemAtOnce)
{
    LauncherSettings settings = StandInSettings();
    StartLauncher(settings);
    OpenSetup();
    Retype(kVgaExe2);
    std::vector<std::string> keys = Tabs(kSetupToCloseOnStart);
    keys.push_back("space");
    Press(keys);
    Answer("Return");

    settings.vgaExe = kVgaExe2;
    settings.closeOnStart = 1;
    m_settingsBytes = SerializeSettings(settings);
    EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes);

    WaitForWindows(1);
    Press({"Tab", "Tab", "Tab", "space"}); // from "Setup" past "&Exit" round to the first button
    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe2, {"-nosound", "-mem", "16"})});
}

// Cancel, reached by Tab, writes nothing.
TEST_F(SetupTest, CancelByTabAndSpaceKeepsTheFile)
{
    StartLauncher(StandInSettings());
    OpenSetup();
    Retype("changed.exe");
    std::vector<std::string> keys = Tabs(kSetupToCancel);
    keys.push_back("space");
    Press(keys);
    WaitForWindows(1);
    EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes);

    Press({"Escape"}); // the panel is back and has the focus: nothing to cancel but itself
    EXPECT_EQ(WaitForExit(), 1);
}

// Escape writes nothing and the panel keeps its settings; OK without a change then writes
// the same bytes again, 8-bit texts that are not UTF-8 included.
TEST_F(SetupTest, EscapeKeepsTheFileAndOkWithoutChangeRewritesTheSameBytes)
{
    LauncherSettings settings = StandInSettings();
    settings.glCmdLine = "-window +name Ren\xE9 +team \xA7\xFF";
    settings.proxyCommands = "say \xC3\xA9t\xC3\xA9";
    StartLauncher(settings);
    OpenSetup();
    Retype("changed.exe");
    Answer("Escape");
    EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes);

    WaitForWindows(1);
    Press({"space"}); // "Setup" still has the focus
    WaitForWindows(2);
    // A rewrite replaces the file, so a new inode holds the same bytes.
    const ino_t before = InodeOf(m_base / "fenmarch.ini");
    Answer("Return");
    EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes);
    EXPECT_NE(InodeOf(m_base / "fenmarch.ini"), before);

    WaitForWindows(1);
    Press({"Tab", "Tab", "Tab", "space"});
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe, {"-nosound", "-mem", "16"})});
    EscapeAndExpectExit();
}

// First run: no settings file. The dialog opens empty and OK creates the file, which the
// panel then reads.
TEST_F(SetupTest, FirstRunOkCreatesTheSettingsFile)
{
    StartLauncher();
    OpenSetup();
    Type(kVgaExe);
    Answer("Return");

    LauncherSettings settings;
    settings.vgaExe = kVgaExe;
    m_settingsBytes = SerializeSettings(settings);
    EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes);
    EXPECT_EQ(m_settingsBytes->size(), 38u);

    WaitForWindows(1);
    Press({"Tab", "Tab", "Tab", "space"});
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe, {})});
    EscapeAndExpectExit();
}

// The about box opens from its button and closes with Return, Escape and its close box,
// leaving everything as it was.
TEST_F(LauncherTest, AboutOpensAndClosesWithReturnEscapeAndTheCloseBox)
{
    StartLauncher(StandInSettings());
    PressPanelButton(kAbout);
    const WindowId about = WaitForWindows(2);
    EXPECT_NE(m_display->WindowCaption(about).find("Fenmarch"), std::string::npos);
    Answer("Return");

    WaitForWindows(1);
    Press({"Return"}); // "About" kept the focus
    WaitForWindows(2);
    Answer("Escape");

    WaitForWindows(1);
    Press({"space"});
    m_display->SendCloseRequest(WaitForWindows(2));
    WaitForWindows(1);

    EXPECT_EQ(ReadBaseFile("qw/skins/base.pcx"), kTargetSkin);
    EXPECT_FALSE(std::filesystem::exists(m_base / "id1/Fenmarch.cfg"));
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 0u);
}

// When the setup dialog or the about box closes, the launcher itself hands the focus back to
// the panel: no fallback of the test's gives it.
class FocusReturnTest : public LauncherTest, public ::testing::WithParamInterface<PanelStop> {};

TEST_P(FocusReturnTest, ThePanelHasTheFocusAgainWhenTheDialogCloses)
{
    StartLauncher(StandInSettings());
    PressPanelButton(GetParam());
    WaitForWindows(2);
    Answer("Escape");
    EXPECT_TRUE(WaitForOwnFocus(m_panel));
    EscapeAndExpectExit();
}

INSTANTIATE_TEST_SUITE_P(SetupAndAbout, FocusReturnTest, ::testing::Values(kSetup, kAbout),
                         [](const auto& info) {
                             return std::string(info.param == kSetup ? "Setup" : "About");
                         });

} // namespace
} // namespace fenmarch::e2e
