/*
 * Builds the setup dialog, which binds each of its controls to a LauncherSettings field. Init
 * loads the settings file into the controls, and OK saves them before closing. Load changes
 * nothing on screen when the file cannot be opened. When the file is damaged it warns and still
 * shows what was read. Save reads the controls first. If saving fails it shows the error text, and
 * OK leaves the dialog open.
 */
#include "ui/setup_dlg.h"

#include "config/settings_file.h"
#include "ui/setup_dlg_template.h"

namespace fenmarch {
namespace {

using S = LauncherSettings;

// Skin 2 comes before skin 1 here, unlike the file order.
constexpr ExchangeEntry<LauncherSettings> kExchange[] = {
    DDX_Text(IDC_VGA_EXE, &S::vgaExe),
    DDX_Text(IDC_VGA_CMDLINE, &S::vgaCmdLine),
    DDX_Text(IDC_GL_EXE, &S::glExe),
    DDX_Text(IDC_GL_CMDLINE, &S::glCmdLine),
    DDX_Text(IDC_SKIN_ORIGINAL_SOURCE, &S::skinOriginal),
    DDX_Text(IDC_SKIN_MODIFIED2_SOURCE, &S::skinModified2),
    DDX_Text(IDC_SKIN_MODIFIED1_SOURCE, &S::skinModified1),
    DDX_Text(IDC_SKIN_TARGET, &S::skinTarget),
    DDX_Text(IDC_PROXY_EXE, &S::proxyExe),
    DDX_Text(IDC_PROXY_CMDLINE, &S::proxyCmdLine),
    DDX_Text(IDC_PROXY_HOST, &S::proxyHost),
    DDX_Check(IDC_AUTO_PROXY_START, &S::autoProxyStart),
    DDX_Check(IDC_ASK_CONFIRM, &S::askConfirm),
    DDX_Check(IDC_CLOSE_ON_START, &S::closeOnStart),
    DDX_Text(IDC_VGA_EXE2, &S::vgaExe2),
    DDX_Text(IDC_GL_EXE2, &S::glExe2),
    DDX_Check(IDC_AUTO_ADDRESS_SETTING, &S::autoAddressSetting),
    DDX_Text(IDC_PROXY_COMMANDS, &S::proxyCommands),
};

// The two hidden buttons cannot be reached, but their routes exist.
const CommandEntry<CSetupDlg> kCommands[] = {
    {IDC_LOAD_INI, BN_CLICKED, &CSetupDlg::Load},
    {IDC_SAVE_INI, BN_CLICKED, &CSetupDlg::OnSaveIni},
    {IDOK, BN_CLICKED, &CSetupDlg::OnOK},
    {IDCANCEL, BN_CLICKED, &CSetupDlg::OnCancel},
};

} // namespace

// Services is held by reference, so it must outlive the dialog.
CSetupDlg::CSetupDlg(Services& services) : CDialog(kSetupDialogTemplate), m_services(services)
{
    SetExchange(BindExchange(std::span(kExchange), m_settings));
    SetCommands(BindCommands(std::span(kCommands), *this));
}

BOOL CSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    Load();
    return TRUE;
}

void CSetupDlg::Load()
{
    const SettingsLoadResult loaded = LoadSettings(m_settings);
    // When the file cannot be opened, nothing is reported and the controls keep their current
    // contents.
    if (loaded.outcome == SettingsLoadOutcome::NotOpened)
        return;
    if (loaded.outcome == SettingsLoadOutcome::Damaged)
        m_services.messages.Show(SettingsReadFailureMessage(loaded), kMessageOk);
    // This is reached for a damaged file too, after the warning, so the values read are still
    // shown.
    UpdateData(FALSE);
}

bool CSetupDlg::Save()
{
    // m_settings is refreshed from the controls only here, so the values saved are the ones on
    // screen.
    UpdateData(TRUE);
    std::string error;
    if (SaveSettings(m_settings, m_services.files, &error))
        return true;
    m_services.messages.Show(error, kMessageOk);
    return false;
}

void CSetupDlg::OnSaveIni()
{
    Save();
}

void CSetupDlg::OnOK()
{
    // The dialog closes only after a successful save. On failure the player's edits stay in place
    // for another try.
    if (Save())
        CDialog::OnOK();
}

void CSetupDlg::OnCancel()
{
    // m_settings still holds the last loaded or saved values, so pushing them back into the
    // controls drops any unsaved edits before the dialog closes.
    UpdateData(FALSE);
    CDialog::OnCancel();
}

} // namespace fenmarch
