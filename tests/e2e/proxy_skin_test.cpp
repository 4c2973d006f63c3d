#include "launcher_fixture.h"

namespace fenmarch::e2e {
namespace {

// "Set Proxy IP" writes the script byte for byte, and the next game start connects through
// the proxy instead of passing on the launcher's own arguments.
TEST_F(LauncherTest, SetProxyIpWritesTheScriptAndTheNextGameConnectsThroughTheProxy)
{
    StartLauncher(StandInSettings(), {"+name", "Player"});
    PressPanelButton(kSetProxyIp);
    EXPECT_TRUE(WaitForFile("id1/Fenmarch.cfg", kProxyScript)) << ReadBaseFile("id1/Fenmarch.cfg");
    EXPECT_EQ(Windows().size(), 1u);

    Press({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space"});
    EXPECT_EQ(WaitForStarts(1),
              std::vector{StartOf(kVgaExe, {"-nosound", "-mem", "16", "+connect", "localhost",
                                            "+exec", "Fenmarch.cfg"})});
    EXPECT_EQ(ReadBaseFile("id1/GameSpy.cfg"), kGameSpyText);
    EscapeAndExpectExit();
}

// A connect file without a connect command: "Set Proxy IP" says so and writes nothing.
TEST_F(LauncherTest, SetProxyIpWithoutConnectInformationShowsAMessageAndWritesNothing)
{
    fenmarch::testing::WriteFile(m_base / "id1/GameSpy.cfg", "name \"Newcomer\"\r\n");
    StartLauncher(StandInSettings());
    PressPanelButton(kSetProxyIp);
    WaitForWindows(2);
    Answer("Return");
    WaitForWindows(1);
    EXPECT_FALSE(std::filesystem::exists(m_base / "id1/Fenmarch.cfg"));
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 0u);
}

struct SkinButton {
    const char* name;
    PanelStop stop;
    const std::string* source;
};

void PrintTo(const SkinButton& button, std::ostream* out)
{
    *out << button.name;
}

// Each skin button puts its skin over the target before it reports; the sources stay as they
// were and nothing is started.
class SkinButtonTest : public LauncherTest, public ::testing::WithParamInterface<SkinButton> {};

TEST_P(SkinButtonTest, CopiesItsSkinOverTheTargetAndReports)
{
    StartLauncher(StandInSettings());
    PressPanelButton(GetParam().stop);
    WaitForWindows(2);
    EXPECT_EQ(ReadBaseFile("qw/skins/base.pcx"), *GetParam().source);
    Answer("Return");

    EXPECT_EQ(ReadBaseFile("skins/original.pcx"), kOriginalSkin);
    EXPECT_EQ(ReadBaseFile("skins/white.pcx"), kWhiteSkin);
    EXPECT_EQ(ReadBaseFile("skins/bright.pcx"), kBrightSkin);
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ThreeButtons, SkinButtonTest,
                         ::testing::Values(SkinButton{"Original", kSkinOriginal, &kOriginalSkin},
                                           SkinButton{"Modified1", kSkinModified1, &kWhiteSkin},
                                           SkinButton{"Modified2", kSkinModified2, &kBrightSkin}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second switch replaces the first: the target follows the last button pressed.
TEST_F(LauncherTest, SkinButtonsSwitchBackAndForth)
{
    StartLauncher(StandInSettings());
    PressPanelButton(kSkinModified2);
    WaitForWindows(2);
    Answer("Escape");
    EXPECT_EQ(ReadBaseFile("qw/skins/base.pcx"), kBrightSkin);
    WaitForWindows(1);
    Press({"shift+Tab", "shift+Tab", "space"}); // back to "Original Base Skin"
    WaitForWindows(2);
    EXPECT_EQ(ReadBaseFile("qw/skins/base.pcx"), kOriginalSkin);
    Answer("Return");
    EscapeAndExpectExit();
}

} // namespace
} // namespace fenmarch::e2e
