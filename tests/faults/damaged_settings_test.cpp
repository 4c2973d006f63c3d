#include "config/reload.h"
#include "config/settings_file.h"
#include "faults/fault_support.h"
#include "proxy/test_fakes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <vector>

namespace fenmarch {
namespace {

using testing::FakePanel;
using testing::ScopedCurrentDir;
using testing::ScriptedMessages;
using testing::Snapshot;
using testing::TempDir;
using testing::WriteFile;

// Every cut-off copy of the file and every copy with one bit flipped.
std::vector<std::string> DamagedCopies(const std::string& bytes)
{
    std::vector<std::string> copies;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        copies.push_back(bytes.substr(0, cut));
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::string flipped = bytes;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        copies.push_back(flipped);
    }
    return copies;
}

// Each damaged file is either read whole (and then writes back to the bytes it came from)
// or reported once, naming the file and the setting; the reload never writes anything.
TEST(DamagedSettingsFile, EveryCutAndEveryBitFlipIsReadOrReportedAndNeverWritten)
{
    TempDir base;
    ScopedCurrentDir cwd(base.path());
    WriteFile(base / "id1/GameSpy.cfg", testing::kGameSpyText);
    const std::string original = SerializeSettings(testing::RealisticSettings());

    std::size_t read = 0;
    std::size_t reported = 0;
    for (const std::string& bytes : DamagedCopies(original)) {
        WriteFile(base / "fenmarch.ini", bytes);
        const auto before = Snapshot(base.path());

        LauncherSettings loaded;
        const SettingsLoadResult result = LoadSettings(loaded);
        LauncherState state;
        state.launcherArgs = "+name Bob";
        FakePanel panel;
        panel.fields.m_strCmdLine = "+name Bob";
        ScriptedMessages messages;
        ReloadConfig(state, panel, messages);

        ASSERT_EQ(Snapshot(base.path()), before) << "a read changed the files";
        EXPECT_EQ(panel.fields.m_strCmdLine, "+name Bob");
        if (result.outcome == SettingsLoadOutcome::Loaded) {
            ++read;
            ASSERT_TRUE(messages.shown.empty()) << messages.shown[0].text;
            ASSERT_EQ(bytes.substr(0, SerializeSettings(loaded).size()), SerializeSettings(loaded));
        } else {
            ++reported;
            ASSERT_EQ(result.outcome, SettingsLoadOutcome::Damaged);
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].type, kMessageOk);
            EXPECT_EQ(messages.shown[0].text, SettingsReadFailureMessage(result));
            EXPECT_TRUE(messages.shown[0].text.starts_with(
                "The settings file \"fenmarch.ini\" is damaged.\nReading stopped at setting "))
                << messages.shown[0].text;
        }
    }
    // Both kinds happen: flips inside a text or a flag still read, cuts never do.
    EXPECT_GT(read, 0u);
    EXPECT_GE(reported, original.size());
}

} // namespace
} // namespace fenmarch
