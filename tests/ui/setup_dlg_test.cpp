/*
 * Tests the setup dialog CSetupDlg, which shows the settings record read from fenmarch.ini in the
 * current directory and writes it back on OK. The fixture makes a temporary directory current,
 * takes message boxes and program starts from FakeServices, and counts file writes with
 * CountingReplacer. TextsOf and TicksOf map each control to the record field it shows, and
 * ExpectShown compares them. The tests cover the byte-for-byte round trip, Cancel and Escape,
 * missing and damaged files, failed saves, the hidden load and save buttons, tab order and text
 * fit.
 */
#include "ui/setup_dlg.h"

#include "config/settings_file.h"
#include "proxy/test_fakes.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "ui/dialog_text_fit.h"
#include "ui/setup_dlg_template.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

using testing::FakeServices;
using testing::ReadFile;
using testing::ScopedCurrentDir;
using testing::TempDir;
using testing::WriteFile;

// Every field different, so a control bound to the wrong field shows.
LauncherSettings Example()
{
    // askConfirm and autoAddressSetting are 0 while the other flags are 1, so both ticked and
    // unticked boxes are checked.
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.vgaCmdLine = "-nosound";
    s.glExe = "glqwcl.exe";
    s.glCmdLine = "-window";
    s.skinOriginal = "skins\\orig.pcx";
    s.skinModified1 = "skins\\one.pcx";
    s.skinModified2 = "skins\\two.pcx";
    s.skinTarget = "qw\\skins\\base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyCmdLine = "-n";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 0;
    s.closeOnStart = 1;
    s.vgaExe2 = "qwcl2.exe";
    s.glExe2 = "glqwcl2.exe";
    s.autoAddressSetting = 0;
    s.proxyCommands = "say hi";
    return s;
}

// What each control of the setup dialog shows of a record.
std::vector<std::pair<int, std::string>> TextsOf(const LauncherSettings& s)
{
    return {{IDC_VGA_EXE, s.vgaExe},
            {IDC_VGA_CMDLINE, s.vgaCmdLine},
            {IDC_GL_EXE, s.glExe},
            {IDC_GL_CMDLINE, s.glCmdLine},
            {IDC_SKIN_ORIGINAL_SOURCE, s.skinOriginal},
            {IDC_SKIN_MODIFIED1_SOURCE, s.skinModified1},
            {IDC_SKIN_MODIFIED2_SOURCE, s.skinModified2},
            {IDC_SKIN_TARGET, s.skinTarget},
            {IDC_PROXY_EXE, s.proxyExe},
            {IDC_PROXY_CMDLINE, s.proxyCmdLine},
            {IDC_PROXY_HOST, s.proxyHost},
            {IDC_VGA_EXE2, s.vgaExe2},
            {IDC_GL_EXE2, s.glExe2},
            {IDC_PROXY_COMMANDS, s.proxyCommands}};
}

std::vector<std::pair<int, bool>> TicksOf(const LauncherSettings& s)
{
    // A box counts as ticked only when the stored value is exactly 1; any other number shows as
    // unticked.
    return {{IDC_AUTO_PROXY_START, s.autoProxyStart == 1},
            {IDC_ASK_CONFIRM, s.askConfirm == 1},
            {IDC_CLOSE_ON_START, s.closeOnStart == 1},
            {IDC_AUTO_ADDRESS_SETTING, s.autoAddressSetting == 1}};
}

// Forwards to the real file system and counts the writes.
class CountingReplacer final : public FileReplacer {
public:
    bool Replace(const std::string& path, std::string_view bytes, std::string* error) override
    {
        // Counts every call, whether or not the write succeeds.
        ++writes;
        return m_real.Replace(path, bytes, error);
    }
    int writes = 0;

private:
    AtomicFileReplacer m_real;
};

class FailingReplacer final : public FileReplacer {
public:
    // Always fails and writes a fixed error through the pointer it is given, so the save path must
    // pass a non-null error.
    bool Replace(const std::string&, std::string_view, std::string* error) override
    {
        *error = "No space left on device";
        return false;
    }
};

class SetupDialog : public ::testing::Test {
protected:
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(dlg.GetDlgItem(id)->Widget()); }
    QAbstractButton* Button(int id)
    {
        return static_cast<QAbstractButton*>(dlg.GetDlgItem(id)->Widget());
    }
    std::string Text(int id) { return Edit(id)->text().toStdString(); }
    // Sets the text directly, so no typing limit applies.
    void Type(int id, const char* text) { Edit(id)->setText(QString::fromUtf8(text)); }

    void ExpectShown(const LauncherSettings& s)
    {
        for (const auto& [id, text] : TextsOf(s))
            EXPECT_EQ(Text(id), text) << "control " << id;
        for (const auto& [id, ticked] : TicksOf(s))
            EXPECT_EQ(Button(id)->isChecked(), ticked) << "control " << id;
    }

    LauncherSettings FileSettings()
    {
        LauncherSettings s;
        // An EXPECT rather than an ASSERT, so a failed load still returns default settings and the
        // test goes on.
        EXPECT_EQ(LoadSettings(s).outcome, SettingsLoadOutcome::Loaded);
        return s;
    }

    // base must come before cwd, which uses its path, and files and services must come before dlg,
    // which is built from them.
    TempDir base;
    ScopedCurrentDir cwd{base.path()};
    FakeServices fakes;
    CountingReplacer files;
    Services services{fakes.messages, fakes.programs, files};
    CSetupDlg dlg{services};
};

TEST_F(SetupDialog, ShowsTheFileAndOkWithoutChangeRewritesTheSameBytes)
{
    const std::string bytes = SerializeSettings(Example());
    WriteFile(base / "fenmarch.ini", bytes);

    dlg.Create();
    ExpectShown(Example());
    // OK without edits writes once, produces identical bytes and raises no message.
    Button(IDOK)->click();

    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(files.writes, 1);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), bytes);
    EXPECT_TRUE(fakes.messages.shown.empty());
}

TEST_F(SetupDialog, FirstOkOnAFreshDirectoryCreatesTheEmptyRecord)
{
    dlg.Create();
    ExpectShown(LauncherSettings{});
    // Return in a box presses the default button, OK.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to a line edit presses the default button, so the result is IDOK and the empty
    // record is written as all zero bytes.
    QApplication::sendEvent(Edit(IDC_PROXY_HOST), &enter);

    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), std::string(30, '\0'));
}

TEST_F(SetupDialog, EditsReachTheFileInFileOrder)
{
    // Skin 2's box comes before skin 1's in the exchange; the file keeps skin 1 first.
    dlg.Create();
    // Both skin boxes are filled in the opposite order to the file, and the written bytes must
    // still equal a serialised record.
    Type(IDC_SKIN_MODIFIED2_SOURCE, "two.pcx");
    Type(IDC_SKIN_MODIFIED1_SOURCE, "one.pcx");
    Type(IDC_PROXY_COMMANDS, "bind x y");
    Button(IDC_AUTO_ADDRESS_SETTING)->click();
    Button(IDOK)->click();

    LauncherSettings expected;
    expected.skinModified1 = "one.pcx";
    expected.skinModified2 = "two.pcx";
    expected.proxyCommands = "bind x y";
    expected.autoAddressSetting = 1;
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), SerializeSettings(expected));
}

TEST_F(SetupDialog, OnlyAStoredOneTicksABoxAndTheFileGetsZeroOrOneBack)
{
    LauncherSettings stored = Example();
    // 7 and -1 leave their boxes unticked, and saving stores 0 for both.
    stored.autoProxyStart = 7;
    stored.askConfirm = -1;
    WriteFile(base / "fenmarch.ini", SerializeSettings(stored));

    dlg.Create();
    EXPECT_FALSE(Button(IDC_AUTO_PROXY_START)->isChecked());
    EXPECT_FALSE(Button(IDC_ASK_CONFIRM)->isChecked());
    EXPECT_TRUE(Button(IDC_CLOSE_ON_START)->isChecked());
    Button(IDOK)->click();

    const LauncherSettings saved = FileSettings();
    EXPECT_EQ(saved.autoProxyStart, 0);
    EXPECT_EQ(saved.askConfirm, 0);
    EXPECT_EQ(saved.closeOnStart, 1);
}

TEST_F(SetupDialog, CancelAndEscapeWriteNothingAndTheNextOpeningShowsTheFile)
{
    const std::string bytes = SerializeSettings(Example());
    WriteFile(base / "fenmarch.ini", bytes);

    dlg.Create();
    Type(IDC_VGA_EXE, "edited.exe");
    Button(IDC_ASK_CONFIRM)->click();
    // Both Cancel and Escape end the dialog with IDCANCEL and write nothing, and the next Create
    // shows the file again instead of the discarded edits.
    Button(IDCANCEL)->click();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());

    dlg.Create();
    ExpectShown(Example());
    Type(IDC_GL_EXE, "edited.exe");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Edit(IDC_GL_EXE), &escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());

    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), bytes);
}

TEST_F(SetupDialog, WithoutAFileItShowsTheValuesOfTheLastOpening)
{
    dlg.Create();
    Type(IDC_PROXY_HOST, "10.0.0.2:27500");
    Button(IDOK)->click();
    // With the file gone, the next opening falls back on the values saved by the last OK.
    std::filesystem::remove(base / "fenmarch.ini");

    // Edits thrown away with Cancel are not kept.
    dlg.Create();
    EXPECT_EQ(Text(IDC_PROXY_HOST), "10.0.0.2:27500");
    Type(IDC_PROXY_HOST, "discarded");
    // A cancelled edit does not replace those remembered values, and opening alone creates no
    // file.
    Button(IDCANCEL)->click();

    dlg.Create();
    EXPECT_EQ(Text(IDC_PROXY_HOST), "10.0.0.2:27500");
    EXPECT_FALSE(std::filesystem::exists(base / "fenmarch.ini"));
}

TEST_F(SetupDialog, ADamagedFileIsReportedAndWhatWasReadCanBeMendedAndSaved)
{
    // The record stops inside the proxy host, field 11.
    const std::string whole = SerializeSettings(Example());
    // Adding 4 keeps only the first four letters of the proxy host, so the read stops inside that
    // field.
    const std::string cut = whole.substr(0, whole.find("localhost") + 4);
    WriteFile(base / "fenmarch.ini", cut);
    LauncherSettings expectedShown;
    // Loading the same cut bytes gives the partial record the dialog is expected to show.
    const SettingsLoadResult damaged = LoadSettings(expectedShown);
    ASSERT_EQ(damaged.outcome, SettingsLoadOutcome::Damaged);

    dlg.Create();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, SettingsReadFailureMessage(damaged));
    EXPECT_EQ(fakes.messages.shown[0].type, kMessageOk);
    ExpectShown(expectedShown);
    EXPECT_EQ(Text(IDC_PROXY_CMDLINE), "-n");
    // The field just before the cut was read, while the cut field and every field after it stay
    // empty.
    EXPECT_EQ(Text(IDC_PROXY_HOST), "");

    // Re-entering every lost value and saving must reproduce the whole file exactly.
    Type(IDC_PROXY_HOST, "localhost");
    Button(IDC_AUTO_PROXY_START)->click();
    Button(IDC_CLOSE_ON_START)->click();
    Type(IDC_VGA_EXE2, "qwcl2.exe");
    Type(IDC_GL_EXE2, "glqwcl2.exe");
    Type(IDC_PROXY_COMMANDS, "say hi");
    Button(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), whole);
}

TEST_F(SetupDialog, AFailedSaveKeepsTheDialogOpenAndTheOldFile)
{
    const std::string bytes = SerializeSettings(Example());
    WriteFile(base / "fenmarch.ini", bytes);
    FailingReplacer failing;
    Services failingServices{fakes.messages, fakes.programs, failing};
    CSetupDlg failingDlg(failingServices);

    failingDlg.Create();
    static_cast<QPushButton*>(failingDlg.GetDlgItem(IDOK)->Widget())->click();
    EXPECT_TRUE(failingDlg.isVisible());
    // A result of 0 means the dialog has not ended. The message starts with the file name and the
    // replacer's error, and the old file is untouched.
    EXPECT_EQ(failingDlg.result(), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text.rfind(
                  "Could not save fenmarch.ini: No space left on device", 0),
              0u)
        << fakes.messages.shown[0].text;
    EXPECT_EQ(fakes.messages.shown[0].type, kMessageOk);
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), bytes);
}

TEST_F(SetupDialog, AWriteCutShortOnDiskKeepsTheDialogOpenAndTheOldFile)
{
    const std::string bytes = SerializeSettings(Example());
    WriteFile(base / "fenmarch.ini", bytes);

    dlg.Create();
    Type(IDC_PROXY_COMMANDS, std::string(1000, 'x').c_str());
    {
        // Allows only 10 bytes beyond the old file, far too few for the 1000-character commands,
        // so the write is cut short.
        testing::ScopedFileSizeLimit limit(bytes.size() + 10);
        Button(IDOK)->click();
    }
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text.rfind("Could not save fenmarch.ini: ", 0), 0u)
        << fakes.messages.shown[0].text;
    EXPECT_EQ(ReadFile(base / "fenmarch.ini"), bytes);
    // The directory still holds only the settings file, so no partial file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base.path()), {}), 1);

    // With room again, the same OK goes through.
    Button(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(FileSettings().proxyCommands, std::string(1000, 'x'));
}

TEST_F(SetupDialog, TheHiddenButtonsLoadAndSave)
{
    dlg.Create();
    EXPECT_TRUE(Button(IDC_LOAD_INI)->isHidden());
    EXPECT_TRUE(Button(IDC_SAVE_INI)->isHidden());

    WriteFile(base / "fenmarch.ini", SerializeSettings(Example()));
    // The hidden buttons still respond to click: one loads the file into the controls, the other
    // saves without closing the dialog.
    Button(IDC_LOAD_INI)->click();
    ExpectShown(Example());

    Type(IDC_VGA_CMDLINE, "-mem 32");
    Button(IDC_SAVE_INI)->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(FileSettings().vgaCmdLine, "-mem 32");
}

TEST_F(SetupDialog, TabFollowsTheTemplateOrderAndStartsAtTheFirstBox)
{
    dlg.Create();
    // clang-format off
    const std::vector<int> expected = {
        IDC_VGA_EXE, IDC_VGA_EXE2, IDC_VGA_CMDLINE, IDC_GL_EXE, IDC_GL_EXE2, IDC_GL_CMDLINE,
        IDC_SKIN_ORIGINAL_SOURCE, IDC_SKIN_MODIFIED1_SOURCE, IDC_SKIN_MODIFIED2_SOURCE,
        IDC_SKIN_TARGET, IDC_PROXY_EXE, IDC_PROXY_CMDLINE, IDC_PROXY_HOST, IDC_PROXY_COMMANDS,
        IDC_AUTO_PROXY_START, IDC_AUTO_ADDRESS_SETTING, IDC_ASK_CONFIRM, IDC_CLOSE_ON_START,
        IDOK, IDCANCEL, IDC_VGA_EXE};
    // clang-format on

    std::vector<int> visited;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QWidget* focus = dlg.focusWidget();
        ASSERT_NE(focus, nullptr);
        // Maps the focused widget to its id. A widget missing from the list adds nothing, so the
        // comparison below fails.
        for (int id : expected) {
            if (dlg.GetDlgItem(id)->Widget() == focus) {
                visited.push_back(id);
                break;
            }
        }
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Focus must start on the first box and wrap back to it after Cancel.
        QApplication::sendEvent(focus, &tab);
    }
    EXPECT_EQ(visited, expected);
}

TEST_F(SetupDialog, EveryTextFitsItsControl)
{
    dlg.Create();
    // Counts the direct children built from the template, so that ExpectEveryTextFits sees every
    // control.
    EXPECT_EQ(dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 49);
    testing::ExpectEveryTextFits(dlg);
}

} // namespace
} // namespace fenmarch
