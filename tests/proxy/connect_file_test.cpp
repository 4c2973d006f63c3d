/*
 * Tests ReadConnectFile, which reads id1/GameSpy.cfg from the current directory, matched whatever
 * its case, into text plus a count of bytes read. It also tests ExtractConnect on that result. The
 * fixture makes a fresh temporary directory current for each test, so the relative path resolves
 * there.
 */
#include "proxy/connect_file.h"
#include "proxy/extract_connect.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fenmarch {
namespace {

using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

class ConnectFileTest : public ::testing::Test {
protected:
    TempDir base;
    // Declared after base, so the directory exists before it becomes current, and the old
    // directory is restored before base is removed, since members are destroyed in reverse order.
    ScopedCurrentDir inBase{base.path()};
};

TEST_F(ConnectFileTest, ReadsTheWholeSmallFile)
{
    WriteFile(base / "id1/GameSpy.cfg", "name x\r\nconnect 192.0.2.7:27500\r\n");
    const auto file = ReadConnectFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text, "name x\r\nconnect 192.0.2.7:27500\r\n");
    EXPECT_EQ(file->bytesRead, 33);
}

TEST_F(ConnectFileTest, FindsTheFileWhateverItsCase)
{
    WriteFile(base / "ID1/gamespy.CFG", "connect 192.0.2.7:27500\n");
    const auto file = ReadConnectFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text, "connect 192.0.2.7:27500\n");
}

TEST_F(ConnectFileTest, UsesOnlyTheFirst5000Bytes)
{
    // The connect command straddles byte 5000: its address is cut where the read ended.
    const std::string text = std::string(4980, '.') + "\nconnect 192.0.2.7:27500\nskin y\n";
    WriteFile(base / "id1/GameSpy.cfg", text);
    const auto file = ReadConnectFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bytesRead, 5000);
    EXPECT_EQ(file->text, text.substr(0, 5000));

    const ConnectSplit split = ExtractConnect(file->text, file->bytesRead);
    EXPECT_EQ(split.connectHead, std::string(4980, '.') + "\n");
    EXPECT_EQ(split.address, "192.0.2.7:2");
    EXPECT_EQ(split.connectTail, "");
}

TEST_F(ConnectFileTest, AZeroByteEndsTheTextButNotTheCount)
{
    // 24 bytes of command and line break, one zero byte, then "rest" make 29.
    WriteFile(base / "id1/GameSpy.cfg", std::string("connect 192.0.2.7:27500\n\0rest", 29));
    const auto file = ReadConnectFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->text, "connect 192.0.2.7:27500\n");
    EXPECT_EQ(file->bytesRead, 29);
    // The tail still ends where the text ends, so the bytes after the zero byte never reach it.
    EXPECT_EQ(ExtractConnect(file->text, file->bytesRead).connectTail, "\n");
}

TEST_F(ConnectFileTest, AnythingButARegularFileCannotBeOpened)
{
    EXPECT_FALSE(ReadConnectFile()); // no id1 at all
    std::filesystem::create_directories(base / "id1/GameSpy.cfg");
    EXPECT_FALSE(ReadConnectFile());
    std::filesystem::remove(base / "id1/GameSpy.cfg");
    // A FIFO without a writer would block a plain open.
    ASSERT_EQ(mkfifo((base / "id1/GameSpy.cfg").c_str(), 0644), 0);
    // Both a directory and a FIFO must be refused, and the FIFO case relies on ReadConnectFile
    // returning rather than waiting for a writer.
    EXPECT_FALSE(ReadConnectFile());
}

} // namespace
} // namespace fenmarch
