/*
 * Runs ReloadConfig in a temporary working directory, with fakes in place of the dialog panel and
 * the message boxes. Each test writes some mix of fenmarch.ini and id1/GameSpy.cfg and reloads
 * over a state and panel that hold recognisable earlier values. It then checks which values were
 * replaced, which stayed, what messages appeared and the exact order of panel refreshes. The panel
 * fake logs each refresh with the address and config text it held at that moment, so the tests
 * also check when fields are written relative to the refreshes.
 */
#include "config/reload.h"
#include "config/settings_format.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// Records every call with what the fields held at that moment.
class FakePanel final : public Panel {
public:
    // Returns a reference to the fields member, so whatever the reload writes through it lands
    // where the tests read it.
    PanelFields& Fields() override { return fields; }
    bool UpdateData(bool saveAndValidate) override
    {
        // Takes a snapshot of the address and config text at call time, which shows whether a
        // field was written before or after this refresh.
        calls.push_back(std::string(saveAndValidate ? "save" : "show") +
                        " addr=" + fields.m_strServerAddr + " cfg=" + fields.m_strCfgText);
        return true;
    }
    void UpdateAutoLaunchButton() override
    {
        // The flag is logged as a number, so values other than 0 and 1 appear exactly as passed.
        calls.push_back("launch button " + std::to_string(fields.m_bAutoProxyLaunch));
    }
    void UpdateAutoAddressButton() override
    {
        calls.push_back("address button " + std::to_string(fields.m_bAutoProxyAddr));
    }

    PanelFields fields;
    std::vector<std::string> calls;
};

class FakeMessages final : public MessageBoxes {
public:
    // Answers OK to every message, so no test depends on a user's choice.
    int Show(const std::string& text, int type) override
    {
        shown.push_back({text, type});
        return kAnswerOk;
    }
    std::vector<std::pair<std::string, int>> shown;
};

// The connect line sits between two other lines; the whole text is 38 bytes: 7 for the name line,
// 24 for the connect line with its newline and 7 for the skin line.
const char* const kConnectText = "name x\nconnect 192.0.2.7:27500\nskin y\n";

// Values differ from the fixture's earlier ones, so a test can see which fields a reload replaced.
LauncherSettings Stored()
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.glExe = "glqwcl.exe";
    s.skinTarget = "id1\\skins\\base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 1;
    s.glExe2 = "gl2.exe";
    s.autoAddressSetting = 1;
    s.proxyCommands = "bind x y";
    return s;
}

// A state and panel as an earlier reload may have left them.
class ReloadConfigTest : public ::testing::Test {
protected:
    // cwd is built from base, which works only because base is declared first: members are
    // constructed in declaration order and destroyed in reverse, so the working directory is
    // restored before the temporary one is deleted.
    ReloadConfigTest() : cwd(base.path())
    {
        state.vgaExe = state.proxyHost = state.glExe2 = "previous";
        state.proxyCommands = " ; previous";
        state.connectHead = "previous head";
        state.connectTail = "previous tail";
        state.connectBytes = 7;
        // No test expects the reload to change this command line, and
        // WithoutGameSpyFileShowsTheSettingsOnly checks that it stays.
        panel.fields.m_strCmdLine = "+connect localhost";
        panel.fields.m_strServerAddr = "198.51.100.1:27500";
        panel.fields.m_strCfgText = "previous text";
        // 5 is neither the stored value nor zero, so a reload that sets a flag is visible.
        panel.fields.m_bAutoProxyLaunch = 5;
        panel.fields.m_bAutoProxyAddr = 5;
    }

    void Reload() { ReloadConfig(state, panel, messages); }

    TempDir base;
    ScopedCurrentDir cwd;
    LauncherState state;
    FakePanel panel;
    FakeMessages messages;
};

TEST_F(ReloadConfigTest, WithoutSettingsFileNothingChangesAndGameSpyIsNotRead)
{
    // GameSpy.cfg exists here, so connectBytes staying at 7 shows the reload stops before reading
    // it when there is no settings file.
    WriteFile(base / "id1/GameSpy.cfg", kConnectText);
    const LauncherState before = state;
    Reload();
    EXPECT_EQ(state.vgaExe, before.vgaExe);
    EXPECT_EQ(state.connectBytes, 7);
    EXPECT_EQ(state.connectHead, "previous head");
    EXPECT_EQ(panel.fields.m_strCfgText, "previous text");
    EXPECT_EQ(panel.fields.m_bAutoProxyLaunch, 5);
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ReloadConfigTest, WithoutGameSpyFileShowsTheSettingsOnly)
{
    WriteFile(base / "fenmarch.ini", SerializeSettings(Stored()));
    Reload();
    EXPECT_EQ(state.vgaExe, "qwcl.exe");
    EXPECT_EQ(state.skinTarget, "id1\\skins\\base.pcx");
    EXPECT_EQ(state.proxyHost, "localhost");
    EXPECT_EQ(state.glExe2, "gl2.exe");
    EXPECT_EQ(state.askConfirm, 1);
    // The stored commands come back with " ; " in front of them.
    EXPECT_EQ(state.proxyCommands, " ; bind x y");
    EXPECT_EQ(panel.fields.m_bAutoProxyLaunch, 1);
    EXPECT_EQ(panel.fields.m_bAutoProxyAddr, 1);
    EXPECT_EQ(panel.fields.m_strCmdLine, "+connect localhost");
    // There is exactly one refresh, and it still shows the earlier address and text because no
    // GameSpy file supplies new ones.
    EXPECT_EQ(panel.calls,
              std::vector<std::string>{"show addr=198.51.100.1:27500 cfg=previous text"});
    EXPECT_EQ(state.connectBytes, 7);
    EXPECT_EQ(state.connectHead, "previous head");
}

TEST_F(ReloadConfigTest, FoundAddressRefreshesPanelAndButtons)
{
    // Upper-case names for both the settings file and the id1 directory must still be found.
    WriteFile(base / "FENMARCH.INI", SerializeSettings(Stored()));
    WriteFile(base / "ID1/gamespy.cfg", kConnectText);
    Reload();
    EXPECT_EQ(panel.fields.m_strServerAddr, "192.0.2.7:27500");
    EXPECT_EQ(panel.fields.m_strCfgText, kConnectText);
    EXPECT_EQ(state.connectBytes, 38);
    // Head is the text before the connect line, and tail starts at the newline after the address.
    EXPECT_EQ(state.connectHead, "name x\n");
    EXPECT_EQ(state.connectTail, "\nskin y\n");
    const std::string text = std::string(" cfg=") + kConnectText;
    // There are three refreshes: after loading the settings, after setting the config text and
    // after setting the address. The buttons are refreshed only after that, with the loaded flags.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{
                               "show addr=198.51.100.1:27500 cfg=previous text",
                               "show addr=198.51.100.1:27500" + text,
                               "show addr=192.0.2.7:27500" + text,
                               "launch button 1",
                               "address button 1",
                           }));
}

TEST_F(ReloadConfigTest, AddressNotFoundLeavesSplitAndButtonsAlone)
{
    WriteFile(base / "fenmarch.ini", SerializeSettings(Stored()));
    WriteFile(base / "id1/GameSpy.cfg", "name x\nskin y\n");
    Reload();
    EXPECT_EQ(panel.fields.m_strServerAddr, "not found");
    EXPECT_EQ(panel.fields.m_strCfgText, "name x\nskin y\n");
    // The byte count covers the whole file even when no address is found, while head and tail keep
    // the earlier split.
    EXPECT_EQ(state.connectBytes, 14);
    EXPECT_EQ(state.connectHead, "previous head");
    EXPECT_EQ(state.connectTail, "previous tail");
    // Only the first two refreshes happen, and no button is refreshed when the address is missing.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{
                               "show addr=198.51.100.1:27500 cfg=previous text",
                               "show addr=198.51.100.1:27500 cfg=name x\nskin y\n",
                           }));
}

TEST_F(ReloadConfigTest, DamagedSettingsAreReportedAndStopTheReload)
{
    WriteFile(base / "id1/GameSpy.cfg", kConnectText);
    const std::string full = SerializeSettings(Stored());
    // Removing the last three bytes leaves 5 of the 8 bytes that the proxy commands' length prefix
    // promises.
    const std::string cut = full.substr(0, full.size() - 3); // inside the proxy commands
    WriteFile(base / "fenmarch.ini", cut);
    Reload();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, kMessageOk);
    EXPECT_NE(messages.shown[0].first.find("\"fenmarch.ini\""), std::string::npos);
    EXPECT_NE(messages.shown[0].first.find("setting 18, \"Commands for Proxy:\": ends early"),
              std::string::npos);
    // Fields 1 to 17 were read before the cut, including both panel flags, yet the panel is never
    // refreshed and GameSpy.cfg is never read.
    EXPECT_EQ(state.vgaExe, "qwcl.exe");
    EXPECT_EQ(state.glExe2, "gl2.exe");
    EXPECT_EQ(panel.fields.m_bAutoProxyLaunch, 1);
    EXPECT_EQ(panel.fields.m_bAutoProxyAddr, 1);
    EXPECT_EQ(state.proxyCommands, " ; previous");
    EXPECT_EQ(panel.fields.m_strCfgText, "previous text");
    EXPECT_EQ(state.connectHead, "previous head");
    EXPECT_TRUE(panel.calls.empty());
    // The damaged file keeps every byte; nothing is written back.
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), cut);
}

TEST_F(ReloadConfigTest, RefusedFormKeepsTheFieldsFromItOn)
{
    // The first 9 bytes are field 1, its length byte plus "qwcl.exe". The wide-text form that
    // follows is refused at field 2.
    std::string bytes = SerializeSettings(Stored()).substr(0, 9); // field 1 only
    bytes += std::string("\xFF\xFE\xFF\x01", 4) + "x";
    WriteFile(base / "fenmarch.ini", bytes);
    Reload();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].first.find("setting 2, \"Additional Command Line:\" (VGA group): "
                                           "unsupported text form"),
              std::string::npos);
    EXPECT_EQ(state.vgaExe, "qwcl.exe");
    // Reading stopped at field 2, so proxyHost (field 11) and the launch flag (field 12) keep the
    // fixture's values.
    EXPECT_EQ(state.proxyHost, "previous");
    EXPECT_EQ(panel.fields.m_bAutoProxyLaunch, 5);
}

TEST_F(ReloadConfigTest, ProxyCommandsPrefixNeverDoubles)
{
    WriteFile(base / "fenmarch.ini", SerializeSettings(Stored()));
    Reload();
    // A second reload must not add the prefix again to a value that already carries it.
    Reload();
    EXPECT_EQ(state.proxyCommands, " ; bind x y");

    LauncherSettings noCommands = Stored();
    noCommands.proxyCommands.clear();
    WriteFile(base / "fenmarch.ini", SerializeSettings(noCommands));
    Reload();
    // Empty stored commands give an empty value with no prefix.
    EXPECT_EQ(state.proxyCommands, "");
}

TEST_F(ReloadConfigTest, StoredFlagsArePassedOnUnchanged)
{
    LauncherSettings odd = Stored();
    // These values lie outside 0 and 1, so they show the flags are copied as stored rather than
    // turned into booleans.
    odd.autoProxyStart = 2;
    odd.askConfirm = -1;
    odd.closeOnStart = 256;
    odd.autoAddressSetting = 0;
    WriteFile(base / "fenmarch.ini", SerializeSettings(odd));
    WriteFile(base / "id1/GameSpy.cfg", kConnectText);
    Reload();
    EXPECT_EQ(state.askConfirm, -1);
    EXPECT_EQ(state.closeOnStart, 256);
    // Indices 3 and 4 come after the three panel refreshes logged when an address is found.
    EXPECT_EQ(panel.calls.at(3), "launch button 2");
    EXPECT_EQ(panel.calls.at(4), "address button 0");
}

} // namespace
} // namespace fenmarch
