/*
 * Declares the about box's dialog id and its template, which CAboutDlg is built from.
 */
#pragma once

#include "toolkit/dialog_template.h"

namespace fenmarch {

inline constexpr int IDD_ABOUT_DIALOG = 130;
extern const DialogTemplate kAboutDialogTemplate;

} // namespace fenmarch
