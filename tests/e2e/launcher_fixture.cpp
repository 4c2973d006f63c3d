/*
 * Runs the real launcher in a fresh base directory on a private X display and judges it by the
 * files it leaves behind and the starts it records. The constructor starts the display and its
 * keyboard, then fills the base directory with GameSpy's file, the skins and an argument recorder
 * for each configured program. StartLauncher writes the settings first (keeping their bytes), then
 * spawns the launcher and waits for its first window. The key helpers, the window waits and the
 * start records all work through that one launcher process. TearDown kills a launcher still
 * running, checks that the settings file is unchanged, and prints both logs if the case failed.
 */
#include "launcher_fixture.h"

#include "config/settings_format.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace fenmarch::e2e {
namespace {

using fenmarch::testing::InstallArgRecorder;
using fenmarch::testing::ReadFile;
using fenmarch::testing::WriteFile;

// Window, file and start waits give up after 20 s; the launcher's exit is awaited for 15 s.
constexpr auto kWindowTimeout = std::chrono::seconds(20);
constexpr auto kExitTimeout = std::chrono::seconds(15);
// The launcher gives the focus to each window it opens and back to the panel when a box
// closes. On a slow machine the test does not wait long for that: it gives the newest window
// the focus itself, as a click would (there is no window manager to do it).
constexpr auto kOwnFocusTimeout = std::chrono::milliseconds(250);

std::string LogOf(const std::filesystem::path& file)
{
    // The file is read in binary, so its bytes reach the failure report unchanged.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

LauncherTest::LauncherTest()
{
    m_display = std::make_unique<VirtualDisplay>(m_scratch / "xvfb.log");
    m_keyboard = std::make_unique<Keyboard>(m_display->Name());

    WriteFile(m_base / "id1/GameSpy.cfg", kGameSpyText);
    WriteFile(m_base / "skins/original.pcx", kOriginalSkin);
    WriteFile(m_base / "skins/white.pcx", kWhiteSkin);
    WriteFile(m_base / "skins/bright.pcx", kBrightSkin);
    WriteFile(m_base / "qw/skins/base.pcx", kTargetSkin);
    for (const char* program : {kVgaExe, kVgaExe2, kGlExe, kGlExe2, kProxyExe})
        InstallArgRecorder(m_base / program);
}

void LauncherTest::TearDown()
{
    // A launcher still running is a failure only when the case has not failed already, so a first
    // failure is not buried under a follow-up; it is killed either way.
    if (m_launcher && m_launcher->Running()) {
        if (!HasFailure())
            ADD_FAILURE() << "the launcher was still running at the end of the case";
        m_launcher->Kill();
    }
    // m_settingsBytes is empty when the case never wrote settings, and the comparison is then
    // skipped.
    if (m_settingsBytes && !HasFailure()) {
        EXPECT_EQ(ReadBaseFile("fenmarch.ini"), *m_settingsBytes) << "settings file changed";
    }
    if (HasFailure())
        std::cerr << "--- launcher output:\n"
                  << LogOf(m_scratch / "launcher.log") << "--- Xvfb output:\n"
                  << LogOf(m_scratch / "xvfb.log");
}

LauncherSettings LauncherTest::StandInSettings()
{
    LauncherSettings s;
    s.vgaExe = kVgaExe;
    s.vgaCmdLine = kVgaCmdLine;
    s.glExe = kGlExe;
    s.glCmdLine = kGlCmdLine;
    // Written the Windows way, as a player enters them.
    s.skinOriginal = "skins\\original.pcx";
    s.skinModified1 = "skins\\white.pcx";
    s.skinModified2 = "skins\\bright.pcx";
    s.skinTarget = "qw\\skins\\base.pcx";
    s.proxyExe = kProxyExe;
    s.proxyCmdLine = kProxyCmdLine;
    s.proxyHost = "localhost";
    s.vgaExe2 = kVgaExe2;
    s.glExe2 = kGlExe2;
    s.proxyCommands = "bind x y";
    return s;
}

void LauncherTest::WriteSettings(const LauncherSettings& settings)
{
    m_settingsBytes = SerializeSettings(settings);
    WriteFile(m_base / "fenmarch.ini", *m_settingsBytes);
}

std::string LauncherTest::ReadBaseFile(const std::string& relative) const
{
    return ReadFile(m_base / relative);
}

void LauncherTest::StartLauncher(const Args& arguments)
{
    SpawnOptions options;
    // DISPLAY points at the private server, and FENMARCH_RECORD points at starts.log, the file
    // WaitForStarts and Starts read.
    options.environment = EnvironmentWith(
        {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"},
        {"DISPLAY=" + m_display->Name(), "FENMARCH_RECORD=" + (m_scratch / "starts.log").string()});
    options.workingDirectory = m_base.path();
    options.stdoutFile = m_scratch / "launcher.log";
    // stdout and stderr share one log, which TearDown prints on failure.
    options.stderrFile = m_scratch / "launcher.log";
    m_launcher = std::make_unique<ChildProcess>(FENMARCH_LAUNCHER, arguments, options);
    // m_panel is simply the first window shown; when a settings report comes up before the panel,
    // it is that message box.
    m_panel = WaitForWindows(1);
}

void LauncherTest::StartLauncher(const LauncherSettings& settings, const Args& arguments)
{
    WriteSettings(settings);
    StartLauncher(arguments);
}

void LauncherTest::PressPanelButton(PanelStop stop, const std::string& key, bool proxyButtonsGreyed)
{
    // The enum value is the number of Tab presses from the first stop. With the proxy buttons
    // greyed, stops 5 and 6 drop out: kSkinModified1 (10) then takes 8 Tabs, then the key.
    int tabs = stop;
    if (proxyButtonsGreyed && stop > kSetProxyIp)
        tabs -= 2;
    std::vector<std::string> keys(static_cast<std::size_t>(tabs), "Tab");
    keys.push_back(key);
    Press(keys);
}

std::vector<WindowId> LauncherTest::Windows()
{
    return m_display->VisibleWindowsOf(m_launcher->Pid());
}

WindowId LauncherTest::WaitForWindows(std::size_t count)
{
    std::vector<WindowId> windows;
    // windows keeps the last poll's result, so the error names the count actually seen.
    if (!WaitUntil([&] { return (windows = Windows()).size() == count; }, kWindowTimeout))
        throw std::runtime_error("expected " + std::to_string(count) + " launcher windows, saw " +
                                 std::to_string(windows.size()));
    const WindowId newest = windows.back();
    const auto focused = [&] { return m_display->FocusedWindow() == newest; };
    // The launcher gets 250 ms to focus the newest window itself; after that the test focuses it
    // and waits the full timeout.
    if (!WaitUntil(focused, kOwnFocusTimeout)) {
        m_keyboard->Focus(newest);
        if (!WaitUntil(focused, kWindowTimeout))
            throw std::runtime_error("the newest launcher window did not take the focus");
    }
    return newest;
}

bool LauncherTest::WaitForOwnFocus(WindowId window)
{
    return WaitUntil([&] { return m_display->FocusedWindow() == window; }, kWindowTimeout);
}

void LauncherTest::Answer(const std::string& key)
{
    // The list is taken before the key press, because the answered window is the last one listed
    // then; the wait ends when that window is gone, whatever others remain.
    const std::vector<WindowId> before = Windows();
    if (before.empty())
        throw std::runtime_error("no launcher window to answer");
    Press({key});
    const WindowId answered = before.back();
    if (!WaitUntil(
            [&] {
                const std::vector<WindowId> now = Windows();
                return std::find(now.begin(), now.end(), answered) == now.end();
            },
            kWindowTimeout))
        throw std::runtime_error("the window did not close on " + key);
}

std::optional<int> LauncherTest::WaitForExit()
{
    return m_launcher->WaitForExit(kExitTimeout);
}

void LauncherTest::EscapeAndExpectExit()
{
    // Escape is sent only once a single window is left and has the focus, so it reaches the panel
    // and not a closing box.
    WaitForWindows(1);
    Press({"Escape"});
    EXPECT_EQ(WaitForExit(), 1);
}

std::vector<Recording> LauncherTest::WaitForStarts(std::size_t count)
{
    return fenmarch::testing::WaitForRecordings(m_scratch / "starts.log", count, kWindowTimeout);
}

std::vector<Recording> LauncherTest::Starts()
{
    return fenmarch::testing::ReadRecordings(m_scratch / "starts.log");
}

Recording LauncherTest::StartOf(const std::string& program, const Args& arguments) const
{
    // The base path is resolved with canonical, so the expected program path and working directory
    // are compared in resolved form.
    const std::filesystem::path base = std::filesystem::canonical(m_base.path());
    return Recording{(base / program).string(), arguments, base.string()};
}

bool LauncherTest::WaitForFile(const std::string& relative, const std::string& bytes)
{
    return WaitUntil(
        [&] {
            // Existence is checked first, so a file the launcher has not written yet does not get
            // read.
            return std::filesystem::exists(m_base / relative) && ReadBaseFile(relative) == bytes;
        },
        kWindowTimeout);
}

} // namespace fenmarch::e2e
