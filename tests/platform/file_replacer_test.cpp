/*
 * Tests AtomicFileReplacer::Replace. On failure it must leave the old file intact and leave no
 * extra entry in the directory. Entries lists a directory's names sorted, which shows leftovers;
 * Permissions returns a file's mode bits. The checks cover a new file made with 0666 minus the
 * umask, an existing file keeping its mode, a path below a plain file, and a write cut short by a
 * file-size limit.
 */
#include "platform/file_replacer.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> Entries(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Permissions(const std::filesystem::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // 07777 keeps the permission, set-id and sticky bits and drops the file type.
    return info.st_mode & 07777;
}

TEST(AtomicFileReplacer, CreatesAndReplacesKeepingPermissions)
{
    TempDir base;
    const auto target = base / "fenmarch.ini";
    AtomicFileReplacer replacer;
    std::string error;

    ASSERT_TRUE(replacer.Replace(target.string(), std::string("new\0\xFF", 5), &error)) << error;
    EXPECT_EQ(ReadFile(target), std::string("new\0\xFF", 5));
    // umask can only be read by setting it, so it is set to 0 and restored at once.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    EXPECT_EQ(Permissions(target), 0666 & ~umaskNow);

    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(replacer.Replace(target.string(), "", &error)) << error;
    EXPECT_EQ(ReadFile(target), "");
    // A mode set with chmod survives replacement, so the new file takes the old file's mode, not
    // the umask default.
    EXPECT_EQ(Permissions(target), 0640u);
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"fenmarch.ini"});
}

TEST(AtomicFileReplacer, ReportsAnUncreatableFile)
{
    TempDir base;
    WriteFile(base / "plain", "old");
    AtomicFileReplacer replacer;
    std::string error;

    EXPECT_FALSE(replacer.Replace((base / "plain/below").string(), "data", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(base / "plain"), "old");
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"plain"});
}

// A file-size limit cuts the write short part-way, as a full disk would (and works as root).
TEST(AtomicFileReplacer, KeepsTheOldFileWhenAWriteIsCutShort)
{
    TempDir base;
    const auto target = base / "fenmarch.ini";
    const std::string old(300, 'o');
    WriteFile(target, old);

    AtomicFileReplacer replacer;
    std::string error;
    {
        // The limit is above the old 300 bytes but below the new 5000, so the write fails
        // part-way. The limit ends with the block.
        const testing::ScopedFileSizeLimit limit(1000);
        EXPECT_FALSE(replacer.Replace(target.string(), std::string(5000, 'n'), &error));
    }
    EXPECT_FALSE(error.empty()) << "the cut-off write was not reported";
    EXPECT_EQ(ReadFile(target), old);
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"fenmarch.ini"});
}

} // namespace
} // namespace fenmarch
