/*
 * Tests SetProxyAddress. It builds a script from the head and tail saved in LauncherState around
 * an alias line that holds the panel's server address and the proxy commands. It writes the script
 * as id1/Fenmarch.cfg and points the panel's command line at the proxy host and that script. The
 * fixture fills state and panel with known pieces and runs in a fresh current directory holding
 * id1. FakeServices records messages, while files really reach the disk through
 * AtomicFileReplacer. Run returns false only when the write fails.
 */
#include "proxy/connect_file.h"
#include "proxy/extract_connect.h"
#include "proxy/proxy_script.h"

#include "proxy/test_fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::FakePanel;
using testing::FakeServices;
using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

class ProxyScriptTest : public ::testing::Test {
protected:
    // These head, tail, commands and panel values are the pieces the assertions below trace into
    // the script and the command line.
    ProxyScriptTest()
    {
        std::filesystem::create_directory(base / "id1");
        state.proxyHost = "localhost";
        state.proxyCommands = " ; bind x y";
        state.connectHead = "name x\n";
        state.connectTail = "\nskin y\n";
        panel.fields.m_strServerAddr = "192.0.2.7:27500";
        panel.fields.m_strCmdLine = "-game ctf";
        panel.fields.m_strCfgText = "GameSpy's text";
    }

    bool Run() { return SetProxyAddress(state, panel, fake.services); }

    TempDir base;
    ScopedCurrentDir inBase{base.path()};
    LauncherState state;
    FakePanel panel;
    FakeServices fake;
};

TEST_F(ProxyScriptTest, WritesTheAliasScriptAndTheProxyCommandLine)
{
    const std::string script =
        "name x\nalias proxyautoexec \"say .connect 192.0.2.7:27500 ; bind x y\"\nskin y\n";
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"), script);
    EXPECT_EQ(panel.fields.m_strCmdLine, "+connect localhost +exec Fenmarch.cfg");
    EXPECT_EQ(panel.fields.m_strCfgText, script);
    EXPECT_EQ(state.scriptText, script);
    // The new fields are pushed to the panel by one UpdateData(false), with nothing read back.
    EXPECT_EQ(panel.transfers, std::vector<bool>{false});
    EXPECT_TRUE(fake.messages.shown.empty());

    // Each run starts again from the pieces of the last reload.
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"), script);
    // The second run replaces the file, and id1 holds only Fenmarch.cfg, with no leftover
    // temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base / "id1"), {}), 1);
}

TEST_F(ProxyScriptTest, KeepsEveryByteOfGameSpysText)
{
    state.connectHead = "name \xe9x\r\n";
    state.connectTail = "\r\nskin y\r\n\x01";
    state.proxyCommands.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(
        ReadFile(base / "id1/Fenmarch.cfg"),
        "name \xe9x\r\nalias proxyautoexec \"say .connect 192.0.2.7:27500\"\r\nskin y\r\n\x01");
}

TEST_F(ProxyScriptTest, EmptyAddressStillWritesTheAlias)
{
    panel.fields.m_strServerAddr.clear();
    state.connectHead.clear();
    state.connectTail.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"),
              "alias proxyautoexec \"say .connect  ; bind x y\"");
    state.proxyCommands.clear();
    ASSERT_TRUE(Run());
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"), "alias proxyautoexec \"say .connect \"");
}

TEST_F(ProxyScriptTest, NotFoundIsReportedAndChangesNothing)
{
    panel.fields.m_strServerAddr = "not found";
    // The "not found" address is reported, yet Run still returns true.
    EXPECT_TRUE(Run()); // a game start goes on
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].text,
              "Connect information not found in \"Gamespy.cfg\" file.\nMaybe you did not DISABLE "
              "\"Use Network Connections for Quakeworld\" in Gamespy setup.");
    EXPECT_EQ(fake.messages.shown[0].type, kMessageOk);
    EXPECT_EQ(panel.fields.m_strCmdLine, "-game ctf");
    EXPECT_EQ(panel.fields.m_strCfgText, "GameSpy's text");
    EXPECT_TRUE(state.scriptText.empty());
    EXPECT_TRUE(panel.transfers.empty());
    EXPECT_FALSE(std::filesystem::exists(base / "id1/Fenmarch.cfg"));

    // Only the exact text "not found" is treated this way; with a trailing space it is used as an
    // address and the script is written.
    panel.fields.m_strServerAddr = "not found ";
    EXPECT_TRUE(Run());
    EXPECT_TRUE(std::filesystem::exists(base / "id1/Fenmarch.cfg"));
}

TEST_F(ProxyScriptTest, WritesTheExactNameIntoTheExistingDataDirectory)
{
    // Only an upper-case ID1 exists here. The directory is found despite its case, but the file
    // goes in as Fenmarch.cfg beside the old fenmarch.cfg, which stays untouched.
    std::filesystem::remove(base / "id1");
    WriteFile(base / "ID1/fenmarch.cfg", "old");
    ASSERT_TRUE(Run());
    EXPECT_FALSE(std::filesystem::exists(base / "id1"));
    EXPECT_EQ(ReadFile(base / "ID1/fenmarch.cfg"), "old");
    EXPECT_EQ(ReadFile(base / "ID1/Fenmarch.cfg"), state.scriptText);
}

TEST_F(ProxyScriptTest, FailedWriteIsReportedAndEndsTheCaller)
{
    // A regular file where the data directory should be: fails even for root.
    std::filesystem::remove(base / "id1");
    WriteFile(base / "id1", "not a directory");
    EXPECT_FALSE(Run());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    const std::string prefix = "Could not write id1/Fenmarch.cfg: ";
    EXPECT_EQ(fake.messages.shown[0].text.substr(0, prefix.size()), prefix);
    EXPECT_GT(fake.messages.shown[0].text.size(), prefix.size());
    EXPECT_EQ(fake.messages.shown[0].type, kMessageOk);
    EXPECT_EQ(ReadFile(base / "id1"), "not a directory");
    // The fields were set before the write.
    EXPECT_EQ(panel.fields.m_strCmdLine, "+connect localhost +exec Fenmarch.cfg");
    EXPECT_EQ(panel.fields.m_strCfgText, state.scriptText);

    std::filesystem::remove(base / "id1");
    fake.messages.shown.clear();
    // With no id1 at all the write also fails, and no directory is created.
    EXPECT_FALSE(Run());
    EXPECT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(base / "id1"));
}

TEST_F(ProxyScriptTest, GameSpysFileBecomesTheScriptWithOnlyTheConnectCommandReplaced)
{
    const std::string gamespy = "// GameSpy 12:00\r\nname x\r\nconnect 192.0.2.7:2750;quit\r\n"
                                "connect 198.51.100.3:27500\r\n";
    WriteFile(base / "id1/GameSpy.cfg", gamespy);
    const auto file = ReadConnectFile();
    ASSERT_TRUE(file);
    const ConnectSplit split = ExtractConnect(file->text, file->bytesRead);
    ASSERT_TRUE(split.found);
    state.connectHead = split.connectHead;
    state.connectTail = split.connectTail;
    panel.fields.m_strServerAddr = split.address;
    ASSERT_TRUE(Run());
    // Only the first connect command becomes the alias line; ";quit" and the second connect line
    // stay in the tail, and GameSpy.cfg itself is left unchanged.
    EXPECT_EQ(ReadFile(base / "id1/Fenmarch.cfg"),
              "// GameSpy 12:00\r\nname x\r\n"
              "alias proxyautoexec \"say .connect 192.0.2.7:2750 ; bind x y\";quit\r\n"
              "connect 198.51.100.3:27500\r\n");
    EXPECT_EQ(ReadFile(base / "id1/GameSpy.cfg"), gamespy);
}

} // namespace
} // namespace fenmarch
