/*
 * The about box comes entirely from its template and has no exchange or command table of its own.
 */
#include "ui/about_dlg.h"

#include "ui/about_dlg_template.h"

namespace fenmarch {

CAboutDlg::CAboutDlg() : CDialog(kAboutDialogTemplate) {}

} // namespace fenmarch
