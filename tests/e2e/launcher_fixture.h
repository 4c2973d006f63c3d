#pragma once

#include "child_process.h"
#include "config/launcher_settings.h"
#include "keyboard.h"
#include "launch/recording.h"
#include "support/temp_dir.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fenmarch::testing {

// Readable failure messages for recorded starts.
inline void PrintTo(const Recording& recording, std::ostream* out)
{
    *out << "{" << recording.program << " in " << recording.workingDirectory << ":";
    for (const std::string& argument : recording.arguments)
        *out << " [" << argument << "]";
    *out << "}";
}

} // namespace fenmarch::testing

namespace fenmarch::e2e {

using fenmarch::testing::Recording;
using Args = std::vector<std::string>;

// The main panel's tab stops in tab order: the first has the focus when the panel opens.
enum PanelStop : int {
    kVgaPrimary,
    kVgaSecondary,
    kGlPrimary,
    kGlSecondary,
    kCmdLineBox,
    kLaunchProxy,
    kSetProxyIp,
    kAutoProxyIpBox,
    kCfgTextBox,
    kSkinOriginal,
    kSkinModified1,
    kSkinModified2,
    kSetup,
    kAbout,
    kExit,
};

// Stand-in programs in the base directory, one per configured program.
inline constexpr const char* kVgaExe = "qwcl.exe";
inline constexpr const char* kVgaExe2 = "qwcl-b.exe";
inline constexpr const char* kGlExe = "glqwcl.exe";
inline constexpr const char* kGlExe2 = "glqwcl-b.exe";
inline constexpr const char* kProxyExe = "dorvin.exe";

inline const std::string kVgaCmdLine = "-nosound -mem 16";
inline const std::string kGlCmdLine = "-window +gl_clear 1";
inline const std::string kProxyCmdLine = "-n -p 27501";
// GameSpy's connect file, with the line breaks of the Windows program that writes it.
inline const std::string kGameSpyText =
    "name \"Newcomer\"\r\nconnect 192.0.2.7:27500\r\nteam blue\r\n";
// The script "Set Proxy IP" makes of it, with the proxy commands "bind x y".
inline const std::string kProxyScript = "name \"Newcomer\"\r\nalias proxyautoexec \"say .connect "
                                        "192.0.2.7:27500 ; bind x y\"\r\nteam blue\r\n";
inline const Args kProxyConnectWords{"+connect", "localhost", "+exec", "Fenmarch.cfg"};

// The three prepared skins and the target skin they replace, each different, with bytes a
// text copy would spoil.
inline const std::string kOriginalSkin("\x0A\x05\x01\x08original\0\r\n\xFF", 16);
inline const std::string kWhiteSkin("\x0A\x05\x01\x08white\0\r\n\xFE\x80", 14);
inline const std::string kBrightSkin("\x0A\x05\x01\x08"
                                     "bright\0\n\r\x7F",
                                     14);
inline const std::string kTargetSkin("\x0A\x05\x01\x08in use\0", 11);

// One case: a fresh base directory (stand-in programs, GameSpy's file, three skins and a
// target skin), a private X server, and the real launcher started there, driven by key
// presses and judged by what it leaves behind.
class LauncherTest : public ::testing::Test {
protected:
    LauncherTest();
    void TearDown() override;

    // Settings naming every stand-in program, the skins and the proxy; all flags 0.
    static LauncherSettings StandInSettings();
    void WriteSettings(const LauncherSettings& settings);
    std::string ReadBaseFile(const std::string& relative) const;

    // Starts the launcher in the base directory and waits for its panel to have the focus.
    void StartLauncher(const Args& arguments = {});
    // Starts the launcher with the settings written first.
    void StartLauncher(const LauncherSettings& settings, const Args& arguments = {});

    void Press(const std::vector<std::string>& keys) { m_keyboard->Press(keys); }
    void Type(const std::string& text) { m_keyboard->Type(text); }
    // Tab from the first tab stop to `stop`, then `key`. Greyed buttons are not tab stops.
    void PressPanelButton(PanelStop stop, const std::string& key = "space",
                          bool proxyButtonsGreyed = false);

    std::vector<WindowId> Windows();
    // Waits until the launcher shows `count` windows and the newest has the focus; returns it.
    WindowId WaitForWindows(std::size_t count);
    // Waits until `window` has the focus, without giving it the focus as WaitForWindows does
    // when the launcher is slow to: whether it gets there is the launcher's own doing.
    bool WaitForOwnFocus(WindowId window);
    // Presses `key` in the newest window (a message box or dialog) and waits until it is gone.
    void Answer(const std::string& key);
    // The exit status, once the launcher has ended.
    std::optional<int> WaitForExit();
    // Ends the launcher with Escape and expects status 1.
    void EscapeAndExpectExit();

    std::vector<Recording> WaitForStarts(std::size_t count);
    std::vector<Recording> Starts();
    // What the stand-in `program` records when started with `arguments` from the base dir.
    Recording StartOf(const std::string& program, const Args& arguments) const;
    // Waits until a file in the base directory holds exactly `bytes`.
    bool WaitForFile(const std::string& relative, const std::string& bytes);

    fenmarch::testing::TempDir m_base;
    fenmarch::testing::TempDir m_scratch; // logs and the stand-ins' records
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<ChildProcess> m_launcher;
    WindowId m_panel = 0;
    // The settings file's bytes as the case wrote them; expected unchanged at the end.
    std::optional<std::string> m_settingsBytes;
};

} // namespace fenmarch::e2e
