#include "ui/setup_dlg.h"

#include "ui/setup_dlg_template.h"

namespace fenmarch {

CSetupDlg::CSetupDlg(Services& services) : CDialog(kSetupDialogTemplate), m_services(services) {}

BOOL CSetupDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

} // namespace fenmarch
