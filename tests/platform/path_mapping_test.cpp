/*
 * Tests MapPath, which resolves a path against the current directory by matching each component to
 * what exists on disk whatever its case, and turns backslashes into slashes. Each test builds
 * files in a fresh temporary directory and makes it current through ScopedCurrentDir, so relative
 * paths resolve there. Components that do not exist keep the spelling given, and "." and ".." pass
 * through unchanged.
 */
#include "platform/path_mapping.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

TEST(MapPath, FindsExistingFilesWhateverTheirCase)
{
    TempDir base;
    WriteFile(base / "ID1/gamespy.cfg", "x");
    WriteFile(base / "FENMARCH.INI", "x");
    WriteFile(base / "Skins/Base.pcx", "x");
    ScopedCurrentDir cwd(base.path());

    EXPECT_EQ(MapPath("id1\\GameSpy.cfg"), "ID1/gamespy.cfg");
    EXPECT_EQ(MapPath("fenmarch.ini"), "FENMARCH.INI");
    EXPECT_EQ(MapPath("skins/base.PCX"), "Skins/Base.pcx");
    // "." and ".." stay as written while "SKINS" still gets its on-disk case, so the path is
    // walked component by component rather than normalized first.
    EXPECT_EQ(MapPath(".\\SKINS\\..\\id1\\GAMESPY.CFG"), "./Skins/../ID1/gamespy.cfg");
    EXPECT_EQ(MapPath((base / "id1/GameSpy.cfg").string()), (base / "ID1/gamespy.cfg").string());
}

TEST(MapPath, KeepsWhatDoesNotExistAsWritten)
{
    TempDir base;
    WriteFile(base / "ID1/gamespy.cfg", "x");
    WriteFile(base / "plain", "x");
    ScopedCurrentDir cwd(base.path());

    // A file yet to be created lands in the existing directory, under the name given.
    EXPECT_EQ(MapPath("id1\\Fenmarch.cfg"), "ID1/Fenmarch.cfg");
    EXPECT_EQ(MapPath("New\\Dir\\File.txt"), "New/Dir/File.txt");
    // "plain" is a file, so nothing can exist below it and "below" keeps its spelling.
    EXPECT_EQ(MapPath("plain\\below"), "plain/below");
    EXPECT_EQ(MapPath("id1\\"), "ID1/");
    EXPECT_EQ(MapPath(""), "");
    EXPECT_EQ(MapPath("."), ".");
    EXPECT_EQ(MapPath(".."), "..");
    EXPECT_EQ(MapPath("\\"), "/");
}

TEST(MapPath, PrefersTheExactNameThenTheFirstInByteOrder)
{
    TempDir base;
    WriteFile(base / "Fenmarch.ini", "x");
    WriteFile(base / "FENMARCH.INI", "x");
    WriteFile(base / "fenmarch.INI", "x");
    ScopedCurrentDir cwd(base.path());

    EXPECT_EQ(MapPath("fenmarch.INI"), "fenmarch.INI");
    // There is no exact match here, and of the two case-insensitive matches "FENMARCH.INI" sorts
    // first because 'E' (0x45) is below 'e' (0x65).
    EXPECT_EQ(MapPath("fenmarch.ini"), "FENMARCH.INI");
}

} // namespace
} // namespace fenmarch
