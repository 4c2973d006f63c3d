/*
 * Tests ReadFileHead, which reads up to a byte limit from a path into a string. It returns false
 * with an error text for a missing path, a directory or anything else that is not a regular file.
 */
#include "platform/file_reader.h"
#include "support/temp_dir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fenmarch {
namespace {

using testing::TempDir;
using testing::WriteFile;

TEST(ReadFileHead, ReadsAtMostTheLimit)
{
    TempDir base;
    // An embedded NUL and high bytes check that the read is binary. The content is 6005 bytes, so
    // the 5000-byte limit cuts it.
    const std::string content = std::string("ab\0cd", 5) + std::string(6000, '\xE9');
    WriteFile(base / "file", content);

    std::string bytes, error;
    ASSERT_TRUE(ReadFileHead((base / "file").string(), 5000, &bytes, &error));
    EXPECT_EQ(bytes, content.substr(0, 5000));
    ASSERT_TRUE(ReadFileHead((base / "file").string(), 1'000'000, &bytes, &error));
    EXPECT_EQ(bytes, content);

    WriteFile(base / "empty", "");
    ASSERT_TRUE(ReadFileHead((base / "empty").string(), 5000, &bytes, &error));
    EXPECT_EQ(bytes, "");
}

TEST(ReadFileHead, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    TempDir base;
    std::string bytes = "unchanged", error;

    EXPECT_FALSE(ReadFileHead((base / "missing").string(), 10, &bytes, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));

    // A directory gives the EISDIR text.
    EXPECT_FALSE(ReadFileHead(base.path().string(), 10, &bytes, &error));
    EXPECT_EQ(error, std::strerror(EISDIR));

    // Opening a FIFO for reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo((base / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileHead((base / "fifo").string(), 10, &bytes, &error));
    EXPECT_EQ(error, "not a regular file");
    // On failure the output string keeps its earlier value.
    EXPECT_EQ(bytes, "unchanged");
}

} // namespace
} // namespace fenmarch
