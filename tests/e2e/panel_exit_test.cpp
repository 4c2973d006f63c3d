#include "launcher_fixture.h"

#include <regex>

namespace fenmarch::e2e {
namespace {

// The panel opens with its caption and ends with status 1 whichever way the player closes it.
class PanelExitTest : public LauncherTest {
protected:
    void SetUp() override { StartLauncher(StandInSettings()); }
};

TEST_F(PanelExitTest, ShowsOneWindowWithItsCaptionAndEndsOnEscape)
{
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(std::regex_match(m_display->WindowCaption(m_panel),
                                 std::regex(".+ Fenmarch V\\.1\\.4 made for Dorvin .+")))
        << m_display->WindowCaption(m_panel);
    Press({"Escape"});
    EXPECT_EQ(WaitForExit(), 1);
}

TEST_F(PanelExitTest, EndsOnAltE)
{
    Press({"alt+e"});
    EXPECT_EQ(WaitForExit(), 1);
}

TEST_F(PanelExitTest, EndsOnSpaceAfterTabbingToExit)
{
    PressPanelButton(kExit);
    EXPECT_EQ(WaitForExit(), 1);
}

TEST_F(PanelExitTest, EndsOnTheCloseBox)
{
    m_display->SendCloseRequest(m_panel);
    EXPECT_EQ(WaitForExit(), 1);
}

// A settings file that ends early is reported before the panel opens; the panel then works
// with the settings read so far and still hands the launcher's arguments to the game.
TEST_F(LauncherTest, SettingsFileEndingEarlyIsReportedAndThePanelStillOpens)
{
    WriteSettings(StandInSettings());
    m_settingsBytes->resize(40); // past the first three settings, inside the fourth
    fenmarch::testing::WriteFile(m_base / "fenmarch.ini", *m_settingsBytes);
    StartLauncher(Args{"+name", "Player"});
    // The first window is the report, a message box with the program's name as its caption.
    EXPECT_EQ(m_display->WindowCaption(m_panel), "Fenmarch");
    Answer("Return");

    WaitForWindows(1);
    PressPanelButton(kVgaPrimary);
    EXPECT_EQ(WaitForStarts(1),
              std::vector{StartOf(kVgaExe, {"-nosound", "-mem", "16", "+name", "Player"})});
    EscapeAndExpectExit();
}

TEST(LauncherWithoutDisplayTest, ExitsWithStatus1AndOneLineOnStandardError)
{
    fenmarch::testing::TempDir scratch;
    SpawnOptions options;
    options.environment =
        EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, {"LANG=C.UTF-8"});
    options.workingDirectory = scratch.path();
    options.stdoutFile = scratch / "out.log";
    options.stderrFile = scratch / "err.log";
    ChildProcess launcher(FENMARCH_LAUNCHER, {}, options);

    EXPECT_EQ(launcher.WaitForExit(std::chrono::seconds(15)), 1);
    EXPECT_EQ(fenmarch::testing::ReadFile(scratch / "out.log"), "");
    const std::string errors = fenmarch::testing::ReadFile(scratch / "err.log");
    EXPECT_GT(errors.size(), 1u);
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
}

} // namespace
} // namespace fenmarch::e2e
