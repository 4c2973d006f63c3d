/*
 * Declares the setup dialog's number, its control numbers, and the template defined in
 * setup_dlg_template.cpp.
 */
#pragma once

#include "toolkit/dialog_template.h"

namespace fenmarch {

// Control numbers of the setup dialog.
enum SetupControl {
    // The values are not in order. Each must be distinct and match the number the dialog code
    // looks its control up by.
    IDC_VGA_EXE = 1020,
    IDC_VGA_EXE2 = 1045,
    IDC_VGA_CMDLINE = 1017,
    IDC_GL_EXE = 1018,
    IDC_GL_EXE2 = 1044,
    IDC_GL_CMDLINE = 1019,
    IDC_SKIN_ORIGINAL_SOURCE = 1027,
    IDC_SKIN_MODIFIED1_SOURCE = 1025,
    IDC_SKIN_MODIFIED2_SOURCE = 1026,
    IDC_SKIN_TARGET = 1028,
    IDC_PROXY_EXE = 1029,
    IDC_PROXY_CMDLINE = 1030,
    IDC_PROXY_HOST = 1031,
    IDC_PROXY_COMMANDS = 1050,
    IDC_AUTO_PROXY_START = 1037,
    IDC_AUTO_ADDRESS_SETTING = 1049,
    IDC_ASK_CONFIRM = 1038,
    IDC_CLOSE_ON_START = 1039,
    IDC_SAVE_INI = 1022,
    IDC_LOAD_INI = 1021,
};

inline constexpr int IDD_SETUP_DIALOG = 129;
extern const DialogTemplate kSetupDialogTemplate;

} // namespace fenmarch
