/*
 * Gives the control numbers of the main panel and its dialog id. The template, the exchange table
 * and the command table all share them.
 */
#pragma once

#include "toolkit/dialog_template.h"

namespace fenmarch {

// Control numbers of the main panel.
enum LauncherControl {
    // The numbers have gaps and do not follow the template order. Controls are found by these
    // numbers, so each must stay distinct within the panel.
    IDC_VGA_PRIMARY = 1000,
    IDC_GL_PRIMARY = 1001,
    IDC_CMDLINE = 1002,
    IDC_SKIN_ORIGINAL = 1003,
    IDC_SKIN_MODIFIED1 = 1004,
    IDC_SKIN_MODIFIED2 = 1005,
    IDC_ABOUT = 1006,
    IDC_SET_PROXY_IP = 1009,
    IDC_LAUNCH_PROXY = 1012,
    IDC_SETUP = 1016,
    IDC_RELOAD_CONFIG = 1024,
    IDC_SERVER_ADDR = 1033,
    IDC_AUTO_PROXY_LAUNCH = 1035,
    IDC_VGA_SECONDARY = 1042,
    IDC_GL_SECONDARY = 1043,
    IDC_CFG_TEXT = 1047,
    IDC_AUTO_PROXY_ADDR = 1048,
};

inline constexpr int IDD_LAUNCHER_DIALOG = 102;
extern const DialogTemplate kLauncherDialogTemplate;

} // namespace fenmarch
