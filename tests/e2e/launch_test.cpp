#include "launcher_fixture.h"

namespace fenmarch::e2e {
namespace {

Args Concat(Args words, const Args& more)
{
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

struct GameButton {
    const char* name;
    PanelStop stop;
    const char* key; // how the player presses it once it has the focus
    const char* program;
    Args buildWords; // the build's extra command line, split
};

void PrintTo(const GameButton& button, std::ostream* out)
{
    *out << button.name;
}

const Args kVgaWords{"-nosound", "-mem", "16"};
const Args kGlWords{"-window", "+gl_clear", "1"};

// Each game button starts its client with the build's extra command line and, last, the
// launcher's own arguments unchanged: blanks, quotes, backslashes and empty arguments too.
class GameButtonTest : public LauncherTest, public ::testing::WithParamInterface<GameButton> {};

TEST_P(GameButtonTest, StartsItsClientWithTheBuildLineAndTheLauncherArguments)
{
    const GameButton& button = GetParam();
    const Args launcherWords{"+name",    "Two Words",      "+say", "\"hi\" there",
                             "-basedir", "C:\\my quake\\", ""};
    StartLauncher(StandInSettings(), launcherWords);
    PressPanelButton(button.stop, button.key);

    EXPECT_EQ(WaitForStarts(1),
              std::vector{StartOf(button.program, Concat(button.buildWords, launcherWords))});
    EXPECT_FALSE(std::filesystem::exists(m_base / "id1/Fenmarch.cfg"));
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    FourButtons, GameButtonTest,
    ::testing::Values(GameButton{"VgaPrimary", kVgaPrimary, "space", kVgaExe, kVgaWords},
                      GameButton{"VgaSecondary", kVgaSecondary, "space", kVgaExe2, kVgaWords},
                      GameButton{"GlPrimary", kGlPrimary, "Return", kGlExe, kGlWords},
                      GameButton{"GlSecondary", kGlSecondary, "space", kGlExe2, kGlWords}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherTest, GameGetsNoLastPartWhenTheLauncherHadNoArguments)
{
    StartLauncher(StandInSettings());
    PressPanelButton(kVgaPrimary);
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe, kVgaWords)});
    EscapeAndExpectExit();
}

TEST_F(LauncherTest, GameGetsNoLastPartWhenTheLauncherHadOnlyBlanks)
{
    StartLauncher(StandInSettings(), {" ", "  "});
    PressPanelButton(kVgaSecondary);
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe2, kVgaWords)});
    EscapeAndExpectExit();
}

// A launcher command line over the box's 160 characters is shown and handed on whole.
TEST_F(LauncherTest, GameGetsALauncherCommandLineLongerThanTheBoxLimit)
{
    const Args longWords{"+exec", std::string(180, 'x') + ".cfg"};
    StartLauncher(StandInSettings(), longWords);
    PressPanelButton(kGlSecondary);
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kGlExe2, Concat(kGlWords, longWords))});
    EscapeAndExpectExit();
}

// What the player types into the command line box is what the game gets last.
TEST_F(LauncherTest, GameGetsTheCommandLineTypedIntoTheBox)
{
    StartLauncher(StandInSettings(), {"+name", "Player"});
    PressPanelButton(kCmdLineBox, "ctrl+a");
    Type("+map \"e1m1 start\" -zone 512");
    Press({"shift+Tab", "shift+Tab", "space"}); // to "GL Quakeworld (Primary)"
    EXPECT_EQ(
        WaitForStarts(1),
        std::vector{StartOf(kGlExe, Concat(kGlWords, {"+map", "e1m1 start", "-zone", "512"}))});
    EscapeAndExpectExit();
}

// Ticking "auto Proxy IP Setting" with the keyboard greys "Set Proxy IP" and makes the next
// game start write the script and connect through the proxy, without starting the proxy.
TEST_F(LauncherTest, TickingAutoProxyIpSettingRedirectsTheNextGameStart)
{
    // Without the proxy's program any attempt to start it shows its failure box at once,
    // where a started stand-in might record itself only after the case has ended.
    std::filesystem::remove(m_base / kProxyExe);
    StartLauncher(StandInSettings());
    PressPanelButton(kAutoProxyIpBox);
    // "Set Proxy IP" is greyed now: five steps back lead to "VGA Quakeworld (Secondary)".
    Press({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space"});
    EXPECT_EQ(WaitForStarts(1),
              std::vector{StartOf(kVgaExe2, Concat(kVgaWords, kProxyConnectWords))});
    EXPECT_EQ(ReadBaseFile("id1/Fenmarch.cfg"), kProxyScript);
    EXPECT_EQ(Windows().size(), 1u) << "a box came up: was the proxy started?";
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(LauncherTest, LaunchProxyStartsTheProxyAndKeepsTheLauncherOpenEvenWithCloseOnStart)
{
    LauncherSettings settings = StandInSettings();
    settings.closeOnStart = 1;
    StartLauncher(settings);
    PressPanelButton(kLaunchProxy);

    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kProxyExe, {"-n", "-p", "27501"})});
    EXPECT_TRUE(m_launcher->Running());
    EscapeAndExpectExit();
}

TEST_F(LauncherTest, CloseOnStartEndsTheLauncherWithStatus1AfterTheGameStarted)
{
    LauncherSettings settings = StandInSettings();
    settings.closeOnStart = 1;
    StartLauncher(settings);
    PressPanelButton(kGlPrimary);

    EXPECT_EQ(WaitForExit(), 1);
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kGlExe, kGlWords)});
}

// With confirmations on, Escape in the box starts nothing and keeps the launcher open even
// with close-on-start; Return starts the program and then closes the launcher.
TEST_F(LauncherTest, ConfirmationEscapeCancelsAndReturnStarts)
{
    LauncherSettings settings = StandInSettings();
    settings.askConfirm = 1;
    settings.closeOnStart = 1;
    StartLauncher(settings);

    PressPanelButton(kVgaSecondary);
    WaitForWindows(2);
    Answer("Escape");
    WaitForWindows(1);
    // The proxy's start shows that the cancelled game start left nothing behind.
    Press({"Tab", "Tab", "Tab", "Tab", "space"}); // from "VGA Quakeworld (Secondary)"
    WaitForWindows(2);
    Answer("Return");
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kProxyExe, {"-n", "-p", "27501"})});
    EXPECT_TRUE(m_launcher->Running());

    WaitForWindows(1);
    Press({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space"});
    WaitForWindows(2);
    Answer("Return");
    EXPECT_EQ(WaitForExit(), 1);
    const std::vector<Recording> starts = WaitForStarts(2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], StartOf(kVgaExe2, kVgaWords));
}

// A client that cannot be started is reported, and does not count as started: the launcher
// stays open although close-on-start is set.
TEST_F(LauncherTest, MissingClientIsReportedAndDoesNotCloseTheLauncher)
{
    LauncherSettings settings = StandInSettings();
    settings.vgaExe = "missing.exe";
    settings.closeOnStart = 1;
    StartLauncher(settings);
    PressPanelButton(kVgaPrimary);
    WaitForWindows(2);
    Answer("Return");
    EXPECT_TRUE(m_launcher->Running());
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 0u);
}

// "auto Proxy IP Setting" without connect information: the message, then the game starts
// as it would without the proxy step, with the launcher's own arguments.
TEST_F(LauncherTest, AutoProxyIpWithoutConnectInformationReportsAndStartsTheGameUnchanged)
{
    fenmarch::testing::WriteFile(m_base / "id1/GameSpy.cfg", "name \"Newcomer\"\r\n");
    LauncherSettings settings = StandInSettings();
    settings.autoAddressSetting = 1;
    StartLauncher(settings, {"+name", "Player"});
    PressPanelButton(kGlPrimary);
    WaitForWindows(2);
    EXPECT_EQ(Starts().size(), 0u);
    Answer("Return");
    EXPECT_EQ(WaitForStarts(1),
              std::vector{StartOf(kGlExe, Concat(kGlWords, {"+name", "Player"}))});
    EXPECT_FALSE(std::filesystem::exists(m_base / "id1/Fenmarch.cfg"));
    EscapeAndExpectExit();
}

// Both auto defaults set: "Launch Proxy" and "Set Proxy IP" are greyed, and a game start
// writes the script, starts the proxy and then the game with the proxy's command line.
TEST_F(LauncherTest, FullAutoFlowStartsTheProxyAndTheGameThroughTheProxy)
{
    LauncherSettings settings = StandInSettings();
    settings.autoProxyStart = 1;
    settings.autoAddressSetting = 1;
    StartLauncher(settings, {"+name", "Player"});
    PressPanelButton(kGlSecondary);

    std::vector<Recording> starts = WaitForStarts(2);
    std::sort(starts.begin(), starts.end(),
              [](const Recording& a, const Recording& b) { return a.program < b.program; });
    EXPECT_EQ(starts, (std::vector{StartOf(kProxyExe, {"-n", "-p", "27501"}),
                                   StartOf(kGlExe2, Concat(kGlWords, kProxyConnectWords))}));
    EXPECT_EQ(ReadBaseFile("id1/Fenmarch.cfg"), kProxyScript);
    EscapeAndExpectExit();
}

// With confirmations on, the order shows: the script is written before the first box, the
// proxy's box comes first and its start happens before the game's box.
TEST_F(LauncherTest, FullAutoFlowConfirmsAndStartsTheProxyBeforeTheGame)
{
    LauncherSettings settings = StandInSettings();
    settings.autoProxyStart = 1;
    settings.autoAddressSetting = 1;
    settings.askConfirm = 1;
    StartLauncher(settings);
    PressPanelButton(kVgaPrimary);

    WaitForWindows(2);
    EXPECT_EQ(ReadBaseFile("id1/Fenmarch.cfg"), kProxyScript);
    Answer("Return");
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kProxyExe, {"-n", "-p", "27501"})});

    WaitForWindows(2);
    EXPECT_EQ(Starts().size(), 1u);
    Answer("Return");
    const std::vector<Recording> starts = WaitForStarts(2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], StartOf(kVgaExe, Concat(kVgaWords, kProxyConnectWords)));
    EscapeAndExpectExit();
}

// The greyed "Launch Proxy" and "Set Proxy IP" are skipped by Tab: two presses fewer reach
// the skin buttons.
TEST_F(LauncherTest, GreyedProxyButtonsAreSkippedByTab)
{
    LauncherSettings settings = StandInSettings();
    settings.autoProxyStart = 1;
    settings.autoAddressSetting = 1;
    StartLauncher(settings);
    PressPanelButton(kSkinModified1, "space", true);
    WaitForWindows(2);
    EXPECT_EQ(ReadBaseFile("qw/skins/base.pcx"), kWhiteSkin);
    Answer("Return");
    EscapeAndExpectExit();
    EXPECT_EQ(Starts().size(), 0u);
}

} // namespace
} // namespace fenmarch::e2e
