/*
 * Describes the main panel in dialog units. The order of the controls is also the tab order. About
 * is the default button. The configuration box is multi-line with kWantReturn, so Return inside it
 * breaks a line and does not click About. The reload button is marked kHidden and is 21 units
 * wide. The automatic proxy launch check box has no tab stop, while the automatic IP check box has
 * one. The dialog itself is given kSunken.
 */
#include "ui/launcher_dlg_template.h"

#include "toolkit/afx_types.h"
#include "version.h"

namespace fenmarch {
namespace {

// Edit boxes get a border and a tab stop. The server address uses kBorder alone, so Tab skips it.
constexpr ControlStyle kEditBox = kBorder | kTabStop;
// Buttons with a sunken edge that are also tab stops: the two proxy buttons and the three skin
// buttons.
constexpr ControlStyle kSunkenButton = kSunken | kTabStop;

// Template order is also the tab order.
// clang-format off
constexpr ControlTemplate kControls[] = {
    {IDC_VGA_PRIMARY, ControlKind::PushButton, "VGA Quakeworld (Primary)", 5, 5, 190, 27, kTabStop},
    {IDC_VGA_SECONDARY, ControlKind::PushButton, "VGA Quakeworld (Secondary)", 195, 5, 181, 27, kTabStop},
    {IDC_GL_PRIMARY, ControlKind::PushButton, "GL Quakeworld (Primary)", 5, 35, 190, 28, kTabStop},
    {IDC_GL_SECONDARY, ControlKind::PushButton, "GL Quakeworld (Secondary)", 195, 35, 181, 28, kTabStop},
    {IDC_CMDLINE, ControlKind::Edit, "", 10, 75, 360, 12, kEditBox},
    {IDC_LAUNCH_PROXY, ControlKind::PushButton, "Launch Proxy", 15, 115, 105, 17, kSunkenButton},
    {IDC_SET_PROXY_IP, ControlKind::PushButton, "Set Proxy IP", 15, 135, 105, 17, kSunkenButton},
    {IDC_SERVER_ADDR, ControlKind::Edit, "", 25, 157, 94, 13, kBorder},
    {IDC_AUTO_PROXY_LAUNCH, ControlKind::CheckBox, "auto Proxy Launch", 25, 175, 75, 10, kNoStyle},
    // One unit wider than first drawn, so the text fits at the desktop font.
    {IDC_AUTO_PROXY_ADDR, ControlKind::CheckBox, "auto Proxy IP Setting", 25, 188, 80, 10, kTabStop},
    {IDC_CFG_TEXT, ControlKind::Edit, "", 150, 112, 216, 92, kMultiLine | kWantReturn | kEditBox},
    {IDC_SKIN_ORIGINAL, ControlKind::PushButton, "Original Base Skin", 15, 225, 120, 20, kSunkenButton},
    {IDC_SKIN_MODIFIED1, ControlKind::PushButton, "Modified Base Skin 1", 135, 225, 120, 20, kSunkenButton},
    {IDC_SKIN_MODIFIED2, ControlKind::PushButton, "Modified Base Skin 2", 255, 225, 114, 20, kSunkenButton},
    {IDC_SETUP, ControlKind::PushButton, "Setup", 5, 260, 105, 14, kTabStop},
    {IDC_ABOUT, ControlKind::PushButton, "About", 140, 260, 105, 14, kDefaultButton | kTabStop},
    {IDCANCEL, ControlKind::PushButton, "&Exit", 275, 260, 100, 14, kTabStop},
    {IDC_RELOAD_CONFIG, ControlKind::PushButton, "Reload Config File", 115, 260, 21, 14, kHidden},
    {IDC_STATIC, ControlKind::GroupBox, "Skin Selections", 5, 215, 369, 38, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "Dorvin Proxy Options", 7, 101, 125, 109, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "Command Line", 5, 65, 370, 30, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "IP:", 14, 159, 10, 8, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "Gamespy.cfg / Fenmarch.cfg File", 140, 100, 235, 110, kNoStyle},
};
// clang-format on

} // namespace

// The caption's credits are the Fenmarch team's own.
const DialogTemplate kLauncherDialogTemplate = {
    IDD_LAUNCHER_DIALOG,
    "The Fenmarch Team presents Fenmarch V." FENMARCH_VERSION_SHORT
    " made for Dorvin - Fenmarch Crew - fenmarch.example.org",
    383,
    283,
    kControls,
    kSunken};

} // namespace fenmarch
