/*
 * Tests the launcher panel CLauncherDlg in a temporary game directory that is made the current
 * directory. The Panel fixture writes the settings file and the connect file, opens the panel with
 * Create, waits until it is the active window, and then drives its controls through GetDlgItem.
 * Message boxes go to a scoped handler that records each text and returns the fixture's answer.
 * Program starts go to RecordingRunner, which only logs them. A modal dialog opened by a click is
 * answered through WhenModalOpens, which is queued before the click so that it runs inside that
 * dialog's own event loop.
 */
#include "config/settings_format.h"
#include "launch/command_line.h"
#include "support/temp_dir.h"
#include "toolkit/message_box.h"
#include "toolkit/text_controls.h"
#include "ui/dialog_text_fit.h"
#include "ui/launcher_dlg.h"
#include "ui/launcher_dlg_template.h"
#include "ui/message_boxes_adapter.h"
#include "ui/setup_dlg_template.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fenmarch::testing {
namespace {

// Records every start instead of starting anything.
class RecordingRunner final : public ProgramRunner {
public:
    // Logs the program followed by each argument in brackets: "gl1" with {"-gl", "-name",
    // "player"} becomes "gl1 [-gl] [-name] [player]". It always returns true, so the panel carries
    // on as if the start had worked.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string&, std::string*) override
    {
        std::string line = program;
        for (const std::string& argument : arguments)
            line += " [" + argument + "]";
        started.push_back(line);
        return true;
    }
    std::vector<std::string> started;
};

// Answers the next modal dialog once its own event loop runs; does nothing if none opened
// by the next pass of an event loop.
void WhenModalOpens(std::function<void(QDialog*)> act)
{
    // A zero timer fires on the next pass of any event loop, including the one a modal dialog's
    // exec starts. If no modal widget is active at that moment, act is never called.
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            act(dialog);
    });
}

// Lines end in CR LF as they would on disk; the tests expect the panel's text box to show them as
// plain line breaks.
const char kGameSpyText[] = "name x\r\nconnect 192.0.2.7:27500\r\nskin y\r\n";

// The real panel in a temporary game directory, its message boxes answered and recorded.
class Panel : public ::testing::Test {
protected:
    // The message handler reads `answer` each time a box is raised, so a test can change the reply
    // before clicking.
    Panel()
        : m_cwd(m_dir.path()), m_boxes([this](const std::string& text, unsigned) {
              messages.push_back(text);
              return answer;
          })
    {
        // This is the launcher command line that every test sees unless it changes state before
        // calling Open.
        state.launcherArgs = "-name player";
    }

    void WriteSettings(const LauncherSettings& settings)
    {
        WriteFile(m_dir / "fenmarch.ini", SerializeSettings(settings));
    }
    void WriteGameSpy(const std::string& text) { WriteFile(m_dir / "id1/GameSpy.cfg", text); }

    // Key and focus tests need the panel to be the active window. A failed ASSERT here only leaves
    // Open; the calling test goes on.
    void Open()
    {
        dlg.Create();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    QWidget* Item(int id) { return dlg.GetDlgItem(id)->Widget(); }
    // Tries a line edit first and otherwise treats the control as a QPlainTextEdit, so the ids
    // passed must name one of those two kinds.
    QString Text(int id)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(Item(id)))
            return edit->text();
        return static_cast<QPlainTextEdit*>(Item(id))->toPlainText();
    }
    bool Enabled(int id) { return Item(id)->isEnabled(); }
    void Click(int id) { static_cast<QAbstractButton*>(Item(id))->click(); }

    // Members are built in declaration order. m_dir must come before m_cwd, which uses its path,
    // and services and dlg must come after the objects they refer to.
    TempDir m_dir;
    ScopedCurrentDir m_cwd;
    std::vector<std::string> messages;
    int answer = IDOK;
    LauncherState state;
    ToolkitMessageBoxes boxes;
    RecordingRunner programs;
    AtomicFileReplacer files;
    Services services{boxes, programs, files};
    CLauncherDlg dlg{state, services};

private:
    // Declared last, so the handler is installed after the panel object is built and removed first
    // when the fixture is destroyed.
    ScopedMessageBoxHandler m_boxes;
};

TEST_F(Panel, HasEveryControlOfItsTemplate)
{
    Open();
    // The template's 23 controls include the hidden reload button; the counts below check that
    // each kind of control was built from it.
    EXPECT_EQ(kLauncherDialogTemplate.controls.size(), 23u);
    EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 13);
    EXPECT_EQ(dlg.findChildren<QGroupBox*>().size(), 4);
    EXPECT_EQ(dlg.findChildren<QCheckBox*>().size(), 2);
    EXPECT_TRUE(Item(IDC_RELOAD_CONFIG)->isHidden());
    // Return clicks a focused button; elsewhere it clicks "About".
    Item(IDC_CMDLINE)->setFocus();
    EXPECT_TRUE(static_cast<QPushButton*>(Item(IDC_ABOUT))->isDefault());
    for (const auto& [focused, opened] :
         {std::pair{IDC_CMDLINE, "About Fenmarch"},
          std::pair{IDC_SETUP, "Fenmarch V " FENMARCH_VERSION_SHORT " Setup"}}) {
        QString caption;
        WhenModalOpens([&](QDialog* box) {
            caption = box->windowTitle();
            box->reject();
        });
        Item(focused)->setFocus();
        QTest::keyClick(Item(focused), Qt::Key_Return);
        // Runs the queued answer now if the key opened nothing, so that a stale answer cannot
        // close a modal dialog opened later.
        QApplication::processEvents(); // when nothing opened, the answer is dropped here
        EXPECT_TRUE(caption.startsWith(opened)) << focused << ": " << caption.toStdString();
    }
    EXPECT_EQ(static_cast<QPushButton*>(Item(IDCANCEL))->text(), "&Exit");
    const QList<QSize> iconSizes = dlg.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    const QString caption = dlg.windowTitle();
    EXPECT_TRUE(caption.contains("Fenmarch V." FENMARCH_VERSION_SHORT " made for Dorvin"))
        << caption.toStdString();
}

TEST_F(Panel, EveryTextFitsItsControl)
{
    Open();
    ExpectEveryTextFits(dlg);
}

TEST_F(Panel, TabOrderFollowsTheTemplate)
{
    Open();
    // Focus starts on the first game button and wraps back to it after Exit. Controls missing from
    // this list, such as the address box and the auto-launch box, must be skipped by Tab.
    const std::vector<int> expected = {
        IDC_VGA_PRIMARY, IDC_VGA_SECONDARY, IDC_GL_PRIMARY,     IDC_GL_SECONDARY,
        IDC_CMDLINE,     IDC_LAUNCH_PROXY,  IDC_SET_PROXY_IP,   IDC_AUTO_PROXY_ADDR,
        IDC_CFG_TEXT,    IDC_SKIN_ORIGINAL, IDC_SKIN_MODIFIED1, IDC_SKIN_MODIFIED2,
        IDC_SETUP,       IDC_ABOUT,         IDCANCEL,           IDC_VGA_PRIMARY};
    for (const int id : expected) {
        EXPECT_EQ(QApplication::focusWidget(), Item(id)) << "expected control " << id;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// With no settings file, neither the address nor the script is taken from the connect file, though
// that file exists; both proxy buttons stay enabled.
TEST_F(Panel, WithoutSettingsOnlyTheCommandLineIsShown)
{
    WriteGameSpy(kGameSpyText);
    Open();
    EXPECT_EQ(Text(IDC_CMDLINE), "-name player");
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "");
    EXPECT_EQ(Text(IDC_CFG_TEXT), "");
    EXPECT_TRUE(Enabled(IDC_LAUNCH_PROXY));
    EXPECT_TRUE(Enabled(IDC_SET_PROXY_IP));
}

// autoProxyStart greys Launch Proxy. The stored proxy commands gain a " ; " prefix in state, and
// connectHead holds the lines that come before the connect line.
TEST_F(Panel, FillsItselfFromTheSettingsAndGameSpysFile)
{
    LauncherSettings settings;
    settings.autoProxyStart = 1;
    settings.proxyCommands = "bind x y";
    WriteSettings(settings);
    WriteGameSpy(kGameSpyText);
    Open();
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "192.0.2.7:27500");
    EXPECT_EQ(Text(IDC_CFG_TEXT), "name x\nconnect 192.0.2.7:27500\nskin y\n");
    EXPECT_EQ(Text(IDC_CMDLINE), "-name player");
    EXPECT_TRUE(static_cast<QCheckBox*>(Item(IDC_AUTO_PROXY_LAUNCH))->isChecked());
    EXPECT_FALSE(Enabled(IDC_LAUNCH_PROXY));
    EXPECT_TRUE(Enabled(IDC_SET_PROXY_IP));
    EXPECT_EQ(state.proxyCommands, " ; bind x y");
    EXPECT_EQ(state.connectHead, "name x\r\n");
}

// Without a connect line the address shows "not found", and the auto settings then leave both
// buttons enabled.
TEST_F(Panel, WithoutAConnectCommandTheButtonsKeepTheirState)
{
    LauncherSettings settings;
    settings.autoProxyStart = 1;
    settings.autoAddressSetting = 1;
    WriteSettings(settings);
    WriteGameSpy("name x\n");
    Open();
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "not found");
    EXPECT_TRUE(Enabled(IDC_LAUNCH_PROXY));
    EXPECT_TRUE(Enabled(IDC_SET_PROXY_IP));
}

// The file is cut to 20 bytes. The panel raises exactly one message naming the file and keeps
// vgaExe from the part that was read, but fills no address. The last check shows the damaged file
// is not rewritten.
TEST_F(Panel, ADamagedSettingsFileIsReportedAndTheCommandLineStillShown)
{
    LauncherSettings settings;
    settings.vgaExe = "qwcl.exe";
    WriteSettings(settings);
    const std::string whole = ReadFile(m_dir / "fenmarch.ini");
    WriteFile(m_dir / "fenmarch.ini", whole.substr(0, 20));
    WriteGameSpy(kGameSpyText);
    Open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("fenmarch.ini"), std::string::npos) << messages[0];
    EXPECT_EQ(state.vgaExe, "qwcl.exe");
    EXPECT_EQ(Text(IDC_CMDLINE), "-name player");
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "");
    EXPECT_EQ(ReadFile(m_dir / "fenmarch.ini"), whole.substr(0, 20));
}

TEST_F(Panel, TheAutoBoxesGreyTheirButtons)
{
    Open();
    // Each auto box greys only its own button, and a second click brings the button back.
    Click(IDC_AUTO_PROXY_LAUNCH);
    EXPECT_FALSE(Enabled(IDC_LAUNCH_PROXY));
    Click(IDC_AUTO_PROXY_ADDR);
    EXPECT_FALSE(Enabled(IDC_SET_PROXY_IP));
    Click(IDC_AUTO_PROXY_LAUNCH);
    EXPECT_TRUE(Enabled(IDC_LAUNCH_PROXY));
    EXPECT_EQ(dlg.Fields().m_bAutoProxyAddr, 1);
}

// 170 characters is over the command line's 160-character limit. The text is still shown whole,
// but the exchange triggered by the checkbox stops with a message at that field, so later fields
// stay unchanged.
TEST_F(Panel, AnOverlongCommandLineIsShownWholeAndBlocksLaterFields)
{
    state.launcherArgs = std::string(170, 'a');
    Open();
    EXPECT_EQ(Text(IDC_CMDLINE).size(), 170);
    Click(IDC_AUTO_PROXY_LAUNCH);
    EXPECT_EQ(messages, std::vector<std::string>{"Please enter no more than 160 characters."});
    // The transfer stopped at the command line: the flag and the button did not follow.
    EXPECT_EQ(dlg.Fields().m_bAutoProxyLaunch, 0);
    EXPECT_TRUE(Enabled(IDC_LAUNCH_PROXY));
}

TEST_F(Panel, ALongAddressIsReportedByBothButtonUpdates)
{
    WriteSettings({});
    WriteGameSpy("connect quake.server-with-a-long-name.example:27500\n");
    Open();
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "quake.server-with-a-long-name.example:27500");
    // An address over 21 characters produces one message for each of the two button updates that
    // run when the panel opens.
    EXPECT_EQ(messages, std::vector<std::string>(2, "Please enter no more than 21 characters."));
}

TEST_F(Panel, TypingInTheAddressBoxUpdatesTheFields)
{
    Open();
    // The other controls change on screen without a notification of their own.
    dynamic_cast<TextControl*>(Item(IDC_CMDLINE))->SetBytes("+name shown");
    dynamic_cast<TextControl*>(Item(IDC_CFG_TEXT))->SetBytes("name x\r\nskin y\r\n");
    static_cast<QCheckBox*>(Item(IDC_AUTO_PROXY_LAUNCH))->setChecked(true);
    static_cast<QCheckBox*>(Item(IDC_AUTO_PROXY_ADDR))->setChecked(true);
    QTest::keyClicks(Item(IDC_SERVER_ADDR), "192.0.2.9:27500");

    const PanelFields& fields = dlg.Fields();
    EXPECT_EQ(fields.m_strServerAddr, "192.0.2.9:27500");
    EXPECT_EQ(fields.m_strCmdLine, "+name shown");
    EXPECT_EQ(fields.m_strCfgText, "name x\r\nskin y\r\n");
    EXPECT_EQ(fields.m_bAutoProxyLaunch, 1);
    EXPECT_EQ(fields.m_bAutoProxyAddr, 1);
}

TEST_F(Panel, EachGameButtonStartsItsOwnProgramWithItsBuildsCommandLine)
{
    LauncherSettings settings;
    settings.vgaExe = "vga1";
    settings.vgaExe2 = "vga2";
    settings.glExe = "gl1";
    settings.glExe2 = "gl2";
    settings.vgaCmdLine = "-vga";
    settings.glCmdLine = "-gl";
    WriteSettings(settings);
    Open();
    // The click order differs from the template order. Each start is the game directory plus the
    // exe name, followed by the build's command line and then the launcher's own arguments, split
    // at spaces.
    for (const int id : {IDC_VGA_PRIMARY, IDC_GL_PRIMARY, IDC_VGA_SECONDARY, IDC_GL_SECONDARY})
        Click(id);
    const std::string dir = m_dir.path().string();
    const std::vector<std::string> expected = {
        dir + "/vga1 [-vga] [-name] [player]", dir + "/gl1 [-gl] [-name] [player]",
        dir + "/vga2 [-vga] [-name] [player]", dir + "/gl2 [-gl] [-name] [player]"};
    EXPECT_EQ(programs.started, expected);
}

TEST_F(Panel, CloseOnStartEndsThePanelAfterAGameStart)
{
    LauncherSettings settings;
    settings.glExe = "gl1";
    settings.proxyExe = "proxy";
    settings.closeOnStart = 1;
    WriteSettings(settings);
    Open();
    // Starting the proxy leaves the panel open; only a game start closes it, and with IDCANCEL.
    Click(IDC_LAUNCH_PROXY);
    ASSERT_EQ(programs.started.size(), 1u);
    EXPECT_TRUE(dlg.isVisible());
    Click(IDC_GL_PRIMARY);
    EXPECT_EQ(programs.started.size(), 2u);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

TEST_F(Panel, SetProxyIpWritesTheScriptAndTheCommandLine)
{
    LauncherSettings settings;
    settings.proxyHost = "localhost";
    WriteSettings(settings);
    WriteGameSpy(kGameSpyText);
    Open();
    // The command line becomes a connect to the proxy host plus an exec of the new script. In the
    // script the connect line is replaced by an alias that says the server address.
    Click(IDC_SET_PROXY_IP);
    EXPECT_EQ(Text(IDC_CMDLINE), "+connect localhost +exec Fenmarch.cfg");
    EXPECT_EQ(ReadFile(m_dir / "id1/Fenmarch.cfg"),
              "name x\r\nalias proxyautoexec \"say .connect 192.0.2.7:27500\"\r\nskin y\r\n");
}

TEST_F(Panel, TheSkinButtonsCopyTheirSkin)
{
    LauncherSettings settings;
    settings.skinModified2 = "skins\\bright.pcx";
    settings.skinTarget = "skins\\base.pcx";
    WriteSettings(settings);
    WriteFile(m_dir / "skins/bright.pcx", "bright");
    WriteFile(m_dir / "skins/base.pcx", "original");
    Open();
    // The chosen skin's bytes overwrite the target file, and one message confirms the change.
    Click(IDC_SKIN_MODIFIED2);
    EXPECT_EQ(ReadFile(m_dir / "skins/base.pcx"), "bright");
    EXPECT_EQ(messages, std::vector<std::string>{"Now using Bright Colored Base Skin.\nCheck setup "
                                                 "for source and target files if not ;)"});
}

TEST_F(Panel, SetupIsFollowedByAReloadWhateverItsEnd)
{
    WriteSettings({});
    Open();
    // This tick is never saved, so the reload after Setup sets it back to the file's value.
    Click(IDC_AUTO_PROXY_LAUNCH);
    ASSERT_EQ(dlg.Fields().m_bAutoProxyLaunch, 1);

    // Setup is cancelled here, yet the panel still reloads from disk, both when nothing changed
    // and when the file changed underneath.
    WhenModalOpens([](QDialog* setup) { setup->reject(); });
    Click(IDC_SETUP);
    EXPECT_EQ(dlg.Fields().m_bAutoProxyLaunch, 0); // back to the stored default

    LauncherSettings settings;
    settings.vgaExe = "changed.exe";
    WriteSettings(settings);
    WhenModalOpens([](QDialog* setup) { setup->reject(); });
    Click(IDC_SETUP);
    EXPECT_EQ(state.vgaExe, "changed.exe");

    // OK saves what the dialog shows; the panel then holds the saved settings.
    WhenModalOpens([](QDialog* box) {
        // OK in the setup dialog saves its shown values, and the panel then reloads those values
        // from the file.
        auto* setup = dynamic_cast<CDialog*>(box);
        static_cast<QLineEdit*>(setup->GetDlgItem(IDC_VGA_EXE)->Widget())->setText("ok.exe");
        static_cast<QPushButton*>(setup->GetDlgItem(IDOK)->Widget())->click();
    });
    Click(IDC_SETUP);
    EXPECT_EQ(state.vgaExe, "ok.exe");
}

TEST_F(Panel, AboutRunsModallyAndReturns)
{
    Open();
    bool seen = false;
    WhenModalOpens([&](QDialog* about) {
        // The modal widget must be a dialog other than the panel, and the panel stays open after
        // it is closed.
        seen = about != nullptr && about != &dlg;
        about->reject();
    });
    Click(IDC_ABOUT);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dlg.isVisible());
}

// Proxy commands that make the script longer than GameSpy's file, which is read up to 5000 bytes.
const std::string kLongProxyCommands(60, 'p');

// GameSpy's file whose script, as "Set Proxy IP" writes it with kLongProxyCommands, has
// `bytes` bytes in 100 lines ending in CR LF.
std::string GameSpyTextForAScriptOf(std::size_t bytes)
{
    // aliasLine is the size of the alias line that takes the connect line's place, including the "
    // ; " and the commands. Each of the 99 filler lines takes an equal share of the bytes still
    // left, minus 2 for CR LF. Dividing by the lines remaining spreads the remainder so the total
    // comes out exact. For 5050 the first line gets 4935 / 99 = 49 bytes, that is 47 x's plus CR
    // LF.
    const std::size_t aliasLine =
        std::string("alias proxyautoexec \"say .connect 192.0.2.7:27500 ; \"\r\n").size() +
        kLongProxyCommands.size();
    std::string text;
    for (std::size_t line = 0; line < 99; ++line)
        text += std::string((bytes - aliasLine - text.size()) / (99 - line) - 2, 'x') + "\r\n";
    return text + "connect 192.0.2.7:27500\r\n";
}

// The limits count what the fields hold: bytes, and a line break of the text box as CR LF.
TEST_F(Panel, LimitsCountTheBytesTheFieldsHold)
{
    LauncherSettings settings;
    settings.proxyHost = "localhost";
    settings.proxyCommands = kLongProxyCommands;
    WriteSettings(settings);
    // 5050 bytes is over the 5000 the script box holds and 4990 is under it. Over the limit, the
    // exchange raises one message, leaves the flag at 0 and moves focus to the script box.
    for (const auto& [scriptBytes, overLimit] : {std::pair{5050u, true}, std::pair{4990u, false}}) {
        SCOPED_TRACE(scriptBytes);
        WriteGameSpy(GameSpyTextForAScriptOf(scriptBytes));
        // Each pass reopens the panel, which rebuilds its controls from the newly written files.
        Open();
        messages.clear();
        Click(IDC_SET_PROXY_IP);
        // Confirms that the generator hit the target size exactly.
        ASSERT_EQ(ReadFile(m_dir / "id1/Fenmarch.cfg").size(), scriptBytes);
        Click(IDC_AUTO_PROXY_ADDR);
        EXPECT_EQ(messages.size(), overLimit ? 1u : 0u);
        EXPECT_EQ(dlg.Fields().m_bAutoProxyAddr, overLimit ? 0 : 1);
        EXPECT_EQ(Item(IDC_CFG_TEXT)->hasFocus(), overLimit);
    }

    // Typing stops where the bytes would pass the limit: a typed line break takes two.
    auto* text = static_cast<QPlainTextEdit*>(Item(IDC_CFG_TEXT));
    // The 4990-byte script from the last pass leaves 10 bytes. "1234567" brings it to 4997 and
    // Return to 4999, so "8" reaches 5000 and "9" is held back.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "1234567");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "89");
    auto* address = static_cast<QLineEdit*>(Item(IDC_SERVER_ADDR));
    // The 15-byte address has 6 bytes left under 21. "12345" brings it to 20, the two-byte é would
    // make 22 and is refused, and "6" then fits.
    address->end(false);
    QTest::keyClicks(address, "12345");
    address->insert(QString::fromUtf8("\u00E9")); // two bytes: one too many
    QTest::keyClicks(address, "6");
    EXPECT_EQ(dlg.Fields().m_strServerAddr, "192.0.2.7:27500123456");
    EXPECT_EQ(dlg.Fields().m_strCfgText.size(), 5000u);
    EXPECT_TRUE(dlg.Fields().m_strCfgText.ends_with("\"\r\n1234567\r\n8"));
    // Input held back at the limit raises no message.
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// The hidden "Reload Config File" button reloads, and a launcher started without arguments
// says so in its command line box.
TEST_F(Panel, TheHiddenReloadButtonReloadsAndNoArgumentsAreNamed)
{
    // An empty argument list is shown in words rather than as an empty box.
    state.launcherArgs = JoinArguments({});
    Open();
    EXPECT_EQ(Text(IDC_CMDLINE), "no command line parameters");

    LauncherSettings settings;
    settings.vgaExe = "reloaded.exe";
    settings.autoProxyStart = 1;
    WriteSettings(settings);
    WriteGameSpy(kGameSpyText);
    // The hidden button re-reads both files without reopening the panel, including the address and
    // the greyed proxy button.
    Click(IDC_RELOAD_CONFIG);
    EXPECT_EQ(state.vgaExe, "reloaded.exe");
    EXPECT_EQ(Text(IDC_SERVER_ADDR), "192.0.2.7:27500");
    EXPECT_EQ(Text(IDC_CFG_TEXT), "name x\nconnect 192.0.2.7:27500\nskin y\n");
    EXPECT_FALSE(Enabled(IDC_LAUNCH_PROXY));
}

// The proxy and skin buttons and the panel's client area sit in a sunken edge: dark and
// shadow on the left, light and midlight at the bottom.
TEST_F(Panel, TheProxyAndSkinButtonsAndThePanelHaveSunkenEdges)
{
    Open();
    const QImage image = dlg.grab().toImage();
    const QPalette palette = dlg.palette();
    const std::vector<QRgb> sunken = {palette.dark().color().rgb(), palette.shadow().color().rgb(),
                                      palette.light().color().rgb(),
                                      palette.midlight().color().rgb()};
    // Samples two pixels inward from the left edge at mid-height and two upward from the bottom at
    // mid-width, compared against dark, shadow, light and midlight in that order.
    const auto edgeOf = [&](const QRect& r) {
        const QPoint left(r.left(), r.center().y()), bottom(r.center().x(), r.bottom());
        return std::vector<QRgb>{image.pixel(left), image.pixel(left + QPoint(1, 0)),
                                 image.pixel(bottom), image.pixel(bottom - QPoint(0, 1))};
    };
    EXPECT_EQ(edgeOf(dlg.rect()), sunken);
    for (const int id : {IDC_LAUNCH_PROXY, IDC_SET_PROXY_IP, IDC_SKIN_ORIGINAL, IDC_SKIN_MODIFIED1,
                         IDC_SKIN_MODIFIED2})
        EXPECT_EQ(edgeOf(Item(id)->geometry()), sunken) << id;
    // The Setup button must not match, which shows the check can tell edges apart.
    EXPECT_NE(edgeOf(Item(IDC_SETUP)->geometry()), sunken);
}

TEST_F(Panel, ExitEndsThePanelWithCancel)
{
    Open();
    // Exit closes the panel with IDCANCEL.
    Click(IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

} // namespace
} // namespace fenmarch::testing
