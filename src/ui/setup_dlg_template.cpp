/*
 * Describes the setup dialog as constant data, and nothing here runs. One table gives each control
 * its number, kind, caption, position, size and style. kSetupDialogTemplate joins that table with
 * the dialog's number, title and size. The numbers come from setup_dlg_template.h, so the dialog
 * code addresses the same controls. Every label and group box shares IDC_STATIC, so none of them
 * can be addressed on its own.
 */
#include "ui/setup_dlg_template.h"

#include "toolkit/afx_types.h"
#include "version.h"

namespace fenmarch {
namespace {

// Every edit box gets a border and a tab stop. This is a constant expression, so ControlStyle's |
// must be usable at compile time. Rows read as x, y, width, height. For example, the first VGA box
// spans 110 to 110+95=205. Its "2. Exe:" label covers 214 to 237, and the second box starts at
// 240, so they don't overlap.
constexpr ControlStyle kEditBox = kBorder | kTabStop;
// Help texts get a sunken thin frame and no kTabStop flag. The frame's fixed size is what their
// text must wrap inside.
constexpr ControlStyle kHelpText = kSunken | kThinFrame;

// Template order is also the tab order. The help texts wrap inside their fixed frames. Four
// labels reach further left than their edit boxes need, so that wider fonts than the classic
// dialog font still fit them on one line; their right edges stay where they were.
constexpr ControlTemplate kControls[] = {
    {IDC_VGA_EXE, ControlKind::Edit, "", 110, 17, 95, 14, kEditBox},
    {IDC_VGA_EXE2, ControlKind::Edit, "", 240, 17, 90, 14, kEditBox},
    {IDC_VGA_CMDLINE, ControlKind::Edit, "", 110, 35, 220, 14, kEditBox},
    {IDC_GL_EXE, ControlKind::Edit, "", 112, 70, 93, 14, kEditBox},
    {IDC_GL_EXE2, ControlKind::Edit, "", 240, 70, 90, 14, kEditBox},
    {IDC_GL_CMDLINE, ControlKind::Edit, "", 112, 89, 218, 14, kEditBox},
    {IDC_SKIN_ORIGINAL_SOURCE, ControlKind::Edit, "", 113, 123, 217, 14, kEditBox},
    {IDC_SKIN_MODIFIED1_SOURCE, ControlKind::Edit, "", 113, 141, 217, 14, kEditBox},
    {IDC_SKIN_MODIFIED2_SOURCE, ControlKind::Edit, "", 113, 159, 217, 14, kEditBox},
    {IDC_SKIN_TARGET, ControlKind::Edit, "", 113, 177, 217, 14, kEditBox},
    {IDC_PROXY_EXE, ControlKind::Edit, "", 113, 217, 217, 14, kEditBox},
    {IDC_PROXY_CMDLINE, ControlKind::Edit, "", 113, 235, 217, 14, kEditBox},
    {IDC_PROXY_HOST, ControlKind::Edit, "", 113, 253, 86, 14, kEditBox},
    {IDC_PROXY_COMMANDS, ControlKind::Edit, "", 113, 271, 217, 14, kEditBox},
    {IDC_AUTO_PROXY_START, ControlKind::CheckBox, "Auto Proxy Start is default", 113, 293, 97, 10,
     kTabStop},
    {IDC_AUTO_ADDRESS_SETTING, ControlKind::CheckBox, "Auto IP Setting is default", 229, 293, 93,
     10, kTabStop},
    {IDC_ASK_CONFIRM, ControlKind::CheckBox, "Ask for confirmations before launching", 18, 323, 136,
     10, kTabStop},
    {IDC_CLOSE_ON_START, ControlKind::CheckBox, "Close Fenmarch upon QW startup", 179, 323, 128, 10,
     kTabStop},
    {IDOK, ControlKind::PushButton, "OK", 7, 346, 50, 14, kDefaultButton | kTabStop},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 285, 345, 50, 14, kTabStop},
    {IDC_SAVE_INI, ControlKind::PushButton, "Save INI", 120, 346, 50, 14, kHidden},
    {IDC_LOAD_INI, ControlKind::PushButton, "Load INI", 170, 346, 50, 14, kHidden},
    {IDC_STATIC, ControlKind::GroupBox, "VGA Quakeworld Settings", 7, 5, 328, 52, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "1. VGA Exe (e.g.: qwcl.exe):", 17, 21, 90, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Additional Command Line:", 17, 38, 90, 8, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "GL Quakeworld Settings", 7, 60, 328, 50, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "1. GL Exe (e.g.: glqwcl.exe):", 19, 73, 90, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Additional Command Line:", 19, 92, 90, 8, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "Skin Settings", 7, 112, 328, 87, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Original Base Skin Source:", 26, 127, 85, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Modified Base Skin 1 Source:", 17, 144, 94, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Modified Base Skin 2 Source:", 17, 162, 94, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Target Base Skin (base.pcx]:", 19, 180, 92, 8, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "Dorvin Proxy Settings", 7, 205, 328, 103, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Proxy Exe (e.g.: dorvin.exe):", 16, 221, 94, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Proxy Command Line (e.g.: -n):", 10, 238, 100, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Proxy IP (e.g.: localhost):", 31, 256, 79, 8, kNoStyle},
    {IDC_STATIC, ControlKind::GroupBox, "General Options", 7, 311, 328, 29, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "2. Exe:", 214, 20, 23, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "2. Exe:", 213, 73, 23, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Commands for Proxy:", 35, 274, 75, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label,
     "Skin Settings:\nHere you can enter different skin files. You can select\nwich skin should "
     "be used for the game you startup.\nThe skin is copied to the quakeworld skins directory "
     "as base.pcx. Be careful with the setup - it will overwrite the target skin.",
     345, 105, 180, 55, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "VGA/GL Exe:\nThis is the setup for your non-GL and GL Quakeworld executeable. You can "
     "select 2 different exes here if you want to switch between versions.",
     344, 10, 181, 33, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Additional Cmd Line:\nThis is added to the automatic cmd line fenmarch generates for qw "
     "startup. You can enter fixed startup parameters for your non-GL and GL executeables "
     "here.\ne.g.: an alias thats called upon startup or a GL -window or -zone command.",
     344, 49, 181, 51, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Proxy Exe:\nEnter your proxy's filename here. Don't forget the .exe. This is needed for "
     "local proxys only.",
     345, 165, 180, 30, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Proxy Cmd Line:\nEnter the command line options for the proxy launch here. e.g. -n tells "
     "the dorvin proxy not to auto close after 4 hours of idle time.",
     345, 200, 180, 35, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Proxy IP:\nIf u run your proxy on the same computer as qw you must enter \"localhost\" "
     "here. If you run it elsewhere enter the ip:port here.",
     345, 240, 180, 35, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Commands for Proxy:\nIf you use Dorvin the alias \"proxyautoexec\" is called by default "
     "upon qw startup. This alias is used for the connect information. Here you can enter an "
     "additional alias that's called on startup.",
     345, 280, 180, 45, kHelpText},
    {IDC_STATIC, ControlKind::Label,
     "Auto Starts:\nDo these actions automatically every time you start a game. The apropriate "
     "buttons will be greyed out.",
     345, 330, 180, 30, kHelpText},
};

} // namespace

// The title is joined at compile time from adjacent literals, so FENMARCH_VERSION_SHORT must
// expand to a string literal. The size 533 by 367 is in the same units as the control rectangles.
// The help texts end at most at 345+180=525 across. The lowest pieces end at 330+30=360 for the
// last help text and 346+14=360 for OK. Both fit inside the dialog.
const DialogTemplate kSetupDialogTemplate = {
    IDD_SETUP_DIALOG, "Fenmarch V " FENMARCH_VERSION_SHORT " Setup", 533, 367, kControls};

} // namespace fenmarch
