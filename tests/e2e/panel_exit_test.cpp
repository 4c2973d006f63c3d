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
