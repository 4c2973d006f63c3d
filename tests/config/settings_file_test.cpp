/*
 * Tests how LoadSettings and SaveSettings find fenmarch.ini in the working directory, including an
 * existing case variant of the name, a damaged file and a failed write. Saving goes through a
 * FileReplacer. A fake that always fails shows the path and error text reaching the caller, and
 * AtomicFileReplacer under a file-size limit shows a real failed write leaving the old file intact
 * with no stray entries.
 */
#include "config/settings_file.h"
#include "platform/file_replacer.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

class FailingReplacer final : public FileReplacer {
public:
    // Records the path it is asked to replace and reports a fixed error without writing anything.
    bool Replace(const std::string& path, std::string_view, std::string* error) override
    {
        paths.push_back(path);
        *error = "No space left on device";
        return false;
    }
    std::vector<std::string> paths;
};

// Sorting lets a test compare against an exact list, so any leftover temporary file would show up.
std::vector<std::string> Entries(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

LauncherSettings Example()
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.proxyHost = "localhost";
    s.closeOnStart = 1;
    s.proxyCommands = "bind x y";
    return s;
}

TEST(SettingsFile, LoadsNothingWhenThereIsNoReadableFile)
{
    TempDir base;
    ScopedCurrentDir cwd(base.path());
    LauncherSettings settings = Example();

    EXPECT_EQ(LoadSettings(settings).outcome, SettingsLoadOutcome::NotOpened);
    // A directory with the settings name counts as not opened, the same as a missing file.
    std::filesystem::create_directory(base / "fenmarch.ini");
    EXPECT_EQ(LoadSettings(settings).outcome, SettingsLoadOutcome::NotOpened);
    EXPECT_TRUE(settings == Example());
}

TEST(SettingsFile, SavesAndLoadsThroughAnExistingCaseVariant)
{
    TempDir base;
    ScopedCurrentDir cwd(base.path());
    AtomicFileReplacer files;
    std::string error;

    ASSERT_TRUE(SaveSettings(Example(), files, &error)) << error;
    // Only the settings file exists after saving, so no temporary file is left behind.
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"fenmarch.ini"});

    // When only an upper-case variant exists, saving writes into it instead of creating a second,
    // lower-case file.
    std::filesystem::rename(base / "fenmarch.ini", base / "FENMARCH.INI");
    LauncherSettings changed = Example();
    changed.glExe = "glqwcl.exe";
    ASSERT_TRUE(SaveSettings(changed, files, &error)) << error;
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"FENMARCH.INI"});

    LauncherSettings loaded;
    const SettingsLoadResult result = LoadSettings(loaded);
    EXPECT_EQ(result.outcome, SettingsLoadOutcome::Loaded);
    // The result reports the name that was actually found on disk.
    EXPECT_EQ(result.path, "FENMARCH.INI");
    EXPECT_TRUE(loaded == changed);
}

TEST(SettingsFile, ReportsADamagedFileWithoutTouchingIt)
{
    TempDir base;
    ScopedCurrentDir cwd(base.path());
    // 22 bytes end inside field 11: field 1 takes 9 bytes, fields 2 to 10 take one byte each, and
    // "localhost" with its length byte would run to byte 28.
    const std::string bytes = SerializeSettings(Example()).substr(0, 22); // inside field 11
    WriteFile(base / "Fenmarch.ini", bytes);

    LauncherSettings loaded;
    loaded.proxyHost = "previous";
    const SettingsLoadResult result = LoadSettings(loaded);
    ASSERT_EQ(result.outcome, SettingsLoadOutcome::Damaged);
    EXPECT_EQ(loaded.vgaExe, "qwcl.exe");
    EXPECT_EQ(loaded.proxyHost, "previous");
    EXPECT_EQ(SettingsReadFailureMessage(result),
              "The settings file \"Fenmarch.ini\" is damaged.\n"
              "Reading stopped at setting 11, \"Proxy IP (e.g.: localhost):\": ends early.\n"
              "The settings before it were loaded; the others keep their previous values.");
    EXPECT_EQ(ReadFile(base / "Fenmarch.ini"), bytes);

    // An empty field 1 followed by the wide-text marker makes field 2 the refused field.
    WriteFile(base / "Fenmarch.ini", std::string("\x00\xFF\xFE\xFF", 4));
    const SettingsLoadResult wide = LoadSettings(loaded);
    EXPECT_NE(SettingsReadFailureMessage(wide).find(
                  "setting 2, \"Additional Command Line:\" (VGA group): unsupported text form."),
              std::string::npos);
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    TempDir base;
    ScopedCurrentDir cwd(base.path());
    const std::string old = SerializeSettings(Example());
    WriteFile(base / "FENMARCH.INI", old);

    FailingReplacer failing;
    std::string error;
    // Empty settings are enough because the fake never writes; what matters is that it receives
    // the existing upper-case name.
    EXPECT_FALSE(SaveSettings({}, failing, &error));
    EXPECT_EQ(failing.paths, std::vector<std::string>{"FENMARCH.INI"});
    EXPECT_EQ(error, "Could not save FENMARCH.INI: No space left on device.\nThe settings file was "
                     "left as it was.");

    // The real file system, with the write cut off by a file-size limit.
    LauncherSettings big;
    // 1000 bytes cannot fit under the 100-byte file-size limit below, so the real write fails
    // partway.
    big.vgaExe = std::string(1000, 'x');
    AtomicFileReplacer files;
    std::string reason;
    {
        const testing::ScopedFileSizeLimit limit(100);
        EXPECT_FALSE(SaveSettings(big, files, &reason));
    }
    EXPECT_NE(reason.find("FENMARCH.INI"), std::string::npos) << reason;
    // The old file keeps its bytes, and no partial file remains beside it.
    EXPECT_EQ(ReadFile(base / "FENMARCH.INI"), old);
    EXPECT_EQ(Entries(base.path()), std::vector<std::string>{"FENMARCH.INI"});
}

} // namespace
} // namespace fenmarch
