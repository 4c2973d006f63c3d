// End-to-end cases of the server browser: the real fenmarch-servers under Xvfb against a
// stand-in farm on 127.0.0.1, driven by keyboard, handing servers to the real launcher.

#include "child_process.h"
#include "keyboard.h"
#include "support/temp_dir.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <regex>

namespace fenmarch::e2e {
namespace {

namespace fs = std::filesystem;
using fenmarch::testing::WriteFile;

constexpr auto kTimeout = std::chrono::seconds(20);
const std::regex kLauncherCaption(".+ Fenmarch V\\.1\\.4 made for Dorvin .+");

std::string TextOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process running `program` in `directory`: the launcher the browser started runs
// detached, so its id is found rather than known.
pid_t FindProcess(const fs::path& program, const fs::path& directory)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (fs::read_symlink(entry.path() / "exe", error) == program &&
            fs::read_symlink(entry.path() / "cwd", error) == directory)
            return std::stoi(name);
    }
    return -1;
}

// A game directory made from the bundled demo (its launcher settings leave "Set Proxy IP"
// in the panel's tab order), preferences of the case's own with a player name, a farm of
// stand-in servers and two proxies too far from them for any route to be faster, and a
// private X server.
class BrowserTest : public ::testing::Test {
protected:
    BrowserTest()
    {
        fs::copy(FENMARCH_DEMO_DIR, m_game.path(), fs::copy_options::recursive);
        WriteFile(m_scratch / "config/fenmarch/fenmarch-servers.ini",
                  "[General]\nplayerName=Newcomer\nteam=blue\n");
        m_display = std::make_unique<VirtualDisplay>(m_scratch / "xvfb.log");
        m_keyboard = std::make_unique<Keyboard>(m_display->Name());

        SpawnOptions farm;
        farm.stdoutFile = m_scratch / "farm.out";
        farm.stderrFile = m_scratch / "farm.log";
        m_farm = std::make_unique<ChildProcess>(
            FENMARCH_FARM,
            std::vector<std::string>{"--servers", "40", "--seed", "3", "--delay", "5-40",
                                     "--silent-percent", "0", "--lifetime", "120", "--proxies", "2",
                                     "--proxy-delay", "1", "--proxy-reports", "200-200"},
            farm);
        EXPECT_TRUE(WaitUntil(
            [&] { return TextOf(m_scratch / "farm.out").find("ready\n") != std::string::npos; },
            kTimeout));
        std::smatch match;
        const std::string out = TextOf(m_scratch / "farm.out");
        for (auto it = out.cbegin();
             std::regex_search(it, out.cend(), match, std::regex("(master|server|proxy) (\\S+)"));
             it = match.suffix().first)
            (match[1] == "master"   ? m_masters
             : match[1] == "server" ? m_servers
                                    : m_proxies)
                .push_back(match[2]);
    }

    void TearDown() override
    {
        if (m_launcherPid > 0)
            ::kill(m_launcherPid, SIGKILL);
        if (HasFailure())
            std::cerr << "--- browser output:\n" << TextOf(m_scratch / "browser.log");
    }

    void StartBrowser(const std::vector<std::string>& arguments, bool display = true)
    {
        SpawnOptions options;
        options.environment =
            EnvironmentWith({"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"},
                            {"DISPLAY=" + (display ? m_display->Name() : ""),
                             "XDG_CONFIG_HOME=" + (m_scratch / "config").string()});
        options.stdoutFile = m_scratch / "browser.log";
        options.stderrFile = m_scratch / "browser.log";
        m_browser = std::make_unique<ChildProcess>(FENMARCH_BROWSER, arguments, options);
    }

    // Waits for the browser's only window with `caption` and gives it the focus.
    WindowId WaitForBrowserWindow(const std::string& caption)
    {
        std::vector<WindowId> windows;
        EXPECT_TRUE(WaitUntil(
            [&] {
                windows = m_display->VisibleWindowsOf(m_browser->Pid());
                return windows.size() == 1 && m_display->WindowCaption(windows[0]) == caption;
            },
            kTimeout))
            << windows.size() << " windows";
        if (windows.empty())
            return 0;
        m_keyboard->Focus(windows[0]);
        EXPECT_TRUE(WaitUntil([&] { return m_display->FocusedWindow() == windows[0]; }));
        return windows[0];
    }

    // Waits for the launcher the browser started in the game directory to show its panel.
    WindowId WaitForLauncherPanel()
    {
        EXPECT_TRUE(WaitUntil(
            [&] { return (m_launcherPid = FindProcess(FENMARCH_LAUNCHER, m_game.path())) > 0; },
            kTimeout));
        std::vector<WindowId> windows;
        EXPECT_TRUE(WaitUntil(
            [&] {
                return m_launcherPid > 0 &&
                       (windows = m_display->VisibleWindowsOf(m_launcherPid)).size() == 1;
            },
            kTimeout));
        return windows.empty() ? 0 : windows[0];
    }

    std::string Expected(const std::string& address, char spectator = '0')
    {
        return "name \"Newcomer\"\r\nteam \"blue\"\r\nspectator \"" + std::string(1, spectator) +
               "\"\r\nsetinfo prx \"\"\r\ncl_proxyaddr \"\"\r\nconnect " + address + "\r\n";
    }

    fenmarch::testing::TempDir m_game;
    fenmarch::testing::TempDir m_scratch;
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<ChildProcess> m_farm;
    std::unique_ptr<ChildProcess> m_browser;
    std::vector<std::string> m_masters;
    std::vector<std::string> m_servers;
    std::vector<std::string> m_proxies;
    pid_t m_launcherPid = -1;
};

// The window fills from the farm; the player finds a server by its address, joins it with
// Return, and the launcher opens on it: a game start connects through the connect file, and
// "Set Proxy IP" sends the proxy to that server.
TEST_F(BrowserTest, JoinsAServerFromTheFarmAndTheLauncherTakesIt)
{
    ASSERT_EQ(m_masters.size(), 1u);
    ASSERT_EQ(m_servers.size(), 40u);
    // A server with free player slots: Join on a full one offers its stream instead.
    const std::string chosen = m_servers[15];
    StartBrowser({"--master", m_masters[0], "--game-dir", m_game.path().string()});
    WaitForBrowserWindow("Fenmarch Servers");

    // Until the farm's list has arrived Return finds no row; then the first match joins.
    const std::string expected = Expected(chosen);
    EXPECT_TRUE(WaitUntil(
        [&] {
            m_keyboard->Press({"ctrl+f"});
            m_keyboard->Type(chosen);
            m_keyboard->Press({"Return", "Return"});
            return WaitUntil([&] { return TextOf(m_game / "id1/GameSpy.cfg") == expected; },
                             std::chrono::seconds(1));
        },
        kTimeout))
        << TextOf(m_game / "id1/GameSpy.cfg");

    const WindowId panel = WaitForLauncherPanel();
    ASSERT_NE(panel, 0u);
    EXPECT_TRUE(std::regex_match(m_display->WindowCaption(panel), kLauncherCaption));
    m_keyboard->Focus(panel);
    ASSERT_TRUE(WaitUntil([&] { return m_display->FocusedWindow() == panel; }));
    // The first game button, "auto" boxes off, hands the game its build's extra command line
    // and the launcher's own, which runs the connect file. The demo asks first.
    m_keyboard->Press({"space"});
    ASSERT_TRUE(WaitUntil([&] { return m_display->VisibleWindowsOf(m_launcherPid).size() == 2; }));
    m_keyboard->Press({"Return"});
    EXPECT_TRUE(WaitUntil([&] {
        return TextOf(m_game / "launches.log").find(" [-mem] [16] [+exec] [GameSpy.cfg]\n") !=
               std::string::npos;
    })) << TextOf(m_game / "launches.log");
    ASSERT_TRUE(WaitUntil([&] { return m_display->FocusedWindow() == panel; }));
    // "Set Proxy IP" is six tab stops further.
    m_keyboard->Press({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    EXPECT_TRUE(WaitUntil([&] {
        return TextOf(m_game / "id1/Fenmarch.cfg").find("say .connect " + chosen + " ;") !=
               std::string::npos;
    })) << TextOf(m_game / "id1/Fenmarch.cfg");

    // The browser stays open until Ctrl+Q, and keeps the run's options out of its preferences,
    // the proxies its --master listed among them.
    // The proxies, the fastest of all, are hidden: their address finds no row to join.
    const WindowId browser = WaitForBrowserWindow("Fenmarch Servers");
    ASSERT_NE(browser, 0u);
    ASSERT_EQ(m_proxies.size(), 2u);
    m_keyboard->Press({"ctrl+f"});
    m_keyboard->Type(m_proxies[0]);
    m_keyboard->Press({"Return", "Return", "ctrl+q"});
    EXPECT_EQ(m_browser->WaitForExit(kTimeout), 0);
    const std::string prefs = TextOf(m_scratch / "config/fenmarch/fenmarch-servers.ini");
    EXPECT_EQ(prefs.find("masters="), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("gameDir="), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("listedProxies"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(chosen), std::string::npos) << "not in Recent: " << prefs;
    const std::size_t recent = prefs.find("recent=");
    EXPECT_EQ(prefs.substr(recent, prefs.find('\n', recent) - recent).find(m_proxies[0]),
              std::string::npos)
        << "a proxy joined: " << prefs;
}

// "/observe" overrides the preference to play; a refused link is named, on standard error
// when there is no display.
TEST_F(BrowserTest, AGoodLinkJoinsWithoutAWindowAndRefusedOnesAreNamed)
{
    const std::string server = m_servers[3];
    StartBrowser({"qw://" + server + "/Observe", "--game-dir", m_game.path().string()});
    EXPECT_EQ(m_browser->WaitForExit(kTimeout), 0);
    EXPECT_EQ(TextOf(m_game / "id1/GameSpy.cfg"), Expected(server, '1'));
    const WindowId panel = WaitForLauncherPanel();
    EXPECT_NE(panel, 0u);
    ::kill(m_launcherPid, SIGKILL);
    m_launcherPid = -1;

    StartBrowser({"qw://bad;host:27500", "--game-dir", m_game.path().string()});
    WaitForBrowserWindow("Fenmarch Servers");
    m_keyboard->Press({"Return"});
    EXPECT_EQ(m_browser->WaitForExit(kTimeout), 2);
    const std::string qtv = "qw://" + server + "/qtvplay";
    StartBrowser({qtv + "\x1b[2J", "--game-dir", m_game.path().string()}, false);
    EXPECT_EQ(m_browser->WaitForExit(kTimeout), 2);
    EXPECT_NE(TextOf(m_scratch / "browser.log").find('"' + qtv + "\\x1B[2J\""), std::string::npos);
    EXPECT_EQ(TextOf(m_game / "id1/GameSpy.cfg"), Expected(server, '1'));
    EXPECT_EQ(FindProcess(FENMARCH_LAUNCHER, m_game.path()), -1);
}

// A QTV link watches its stream (or plays a relay's demo) without a window: the file holds the
// player lines and qtvplay in place of connect, and the launcher opens on it; a stream id of
// ten digits is refused by name and writes nothing.
TEST_F(BrowserTest, AWatchLinkHandsTheStreamToTheLauncher)
{
    const std::string lines =
        "name \"Newcomer\"\r\nteam \"blue\"\r\nspectator \"0\"\r\nsetinfo prx \"\"\r\n"
        "cl_proxyaddr \"\"\r\nqtvplay ";
    const std::pair<std::string, std::string> links[] = {
        {"qw://3@127.0.0.1:28001/qtvplay", "3@127.0.0.1:28001"},
        {"QW://file:cup-final.mvd@localhost/QTVPLAY", "file:cup-final.mvd@localhost:28000"},
    };
    for (const auto& [link, target] : links) {
        StartBrowser({link, "--game-dir", m_game.path().string()});
        EXPECT_EQ(m_browser->WaitForExit(kTimeout), 0) << link;
        EXPECT_EQ(TextOf(m_game / "id1/GameSpy.cfg"), lines + target + "\r\n");
        EXPECT_NE(WaitForLauncherPanel(), 0u) << link;
        ::kill(m_launcherPid, SIGKILL);
        m_launcherPid = -1;
    }

    const std::string refused = "qw://1234567890@127.0.0.1/qtvplay";
    StartBrowser({refused, "--game-dir", m_game.path().string()}, false);
    EXPECT_EQ(m_browser->WaitForExit(kTimeout), 2);
    EXPECT_NE(TextOf(m_scratch / "browser.log").find('"' + refused + '"'), std::string::npos);
    EXPECT_EQ(TextOf(m_game / "id1/GameSpy.cfg"), lines + "file:cup-final.mvd@localhost:28000\r\n");
    EXPECT_EQ(FindProcess(FENMARCH_LAUNCHER, m_game.path()), -1);
}

} // namespace
} // namespace fenmarch::e2e
