/*
 * Builds the main panel. Its constructor binds the text and check boxes to m_fields through an
 * exchange table, and binds the buttons to member handlers through a command table. On init it
 * loads the configuration, puts the launcher arguments in the command-line field and shows the
 * fields in the controls. The handlers pass the shared LauncherState and Services to the launch,
 * proxy, skin and reload operations. They also pass the dialog itself as the Panel whose fields
 * those operations read and update.
 */
#include "ui/launcher_dlg.h"

#include "config/reload.h"
#include "launch/launch_commands.h"
#include "proxy/proxy_script.h"
#include "skins/skin_buttons.h"
#include "skins/skin_switcher.h"
#include "ui/launcher_dlg_template.h"
#include "ui/program_icon.h"

namespace fenmarch {
namespace {

// Each DDV_MaxChars caps its text field in bytes, for example 21 for the server address and 5000
// for the configuration text.
constexpr ExchangeEntry<PanelFields> kExchange[] = {
    DDX_Text(IDC_CMDLINE, &PanelFields::m_strCmdLine, DDV_MaxChars{160}),
    DDX_Text(IDC_SERVER_ADDR, &PanelFields::m_strServerAddr, DDV_MaxChars{21}),
    DDX_Check(IDC_AUTO_PROXY_LAUNCH, &PanelFields::m_bAutoProxyLaunch),
    DDX_Text(IDC_CFG_TEXT, &PanelFields::m_strCfgText, DDV_MaxChars{5000}),
    DDX_Check(IDC_AUTO_PROXY_ADDR, &PanelFields::m_bAutoProxyAddr),
};

// EN_CHANGE is routed only for the command line and the server address. The configuration text
// reaches m_fields only when some other handler calls UpdateData(true).
const CommandEntry<CLauncherDlg> kCommands[] = {
    {IDC_VGA_PRIMARY, BN_CLICKED, &CLauncherDlg::OnVgaPrimary},
    {IDC_GL_PRIMARY, BN_CLICKED, &CLauncherDlg::OnGlPrimary},
    {IDC_VGA_SECONDARY, BN_CLICKED, &CLauncherDlg::OnVgaSecondary},
    {IDC_GL_SECONDARY, BN_CLICKED, &CLauncherDlg::OnGlSecondary},
    {IDC_LAUNCH_PROXY, BN_CLICKED, &CLauncherDlg::OnLaunchProxy},
    {IDC_SET_PROXY_IP, BN_CLICKED, &CLauncherDlg::OnSetProxyIp},
    {IDC_SKIN_ORIGINAL, BN_CLICKED, &CLauncherDlg::OnSkinOriginal},
    {IDC_SKIN_MODIFIED1, BN_CLICKED, &CLauncherDlg::OnSkinModified1},
    {IDC_SKIN_MODIFIED2, BN_CLICKED, &CLauncherDlg::OnSkinModified2},
    {IDC_SETUP, BN_CLICKED, &CLauncherDlg::OnSetup},
    {IDC_RELOAD_CONFIG, BN_CLICKED, &CLauncherDlg::OnReloadConfig},
    {IDC_ABOUT, BN_CLICKED, &CLauncherDlg::OnAbout},
    {IDC_AUTO_PROXY_LAUNCH, BN_CLICKED, &CLauncherDlg::UpdateAutoLaunchButton},
    {IDC_AUTO_PROXY_ADDR, BN_CLICKED, &CLauncherDlg::UpdateAutoAddressButton},
    {IDC_CMDLINE, EN_CHANGE, &CLauncherDlg::OnFieldEdited},
    {IDC_SERVER_ADDR, EN_CHANGE, &CLauncherDlg::OnFieldEdited},
    {IDCANCEL, BN_CLICKED, &CLauncherDlg::OnCancel},
};

} // namespace

CLauncherDlg::CLauncherDlg(LauncherState& state, Services& services)
    : CDialog(kLauncherDialogTemplate), m_state(state), m_services(services), m_setupDlg(services),
      m_hIcon(LoadProgramIcon())
{
    // The exchange is bound to this dialog's m_fields and the commands to this object, so the
    // shared static tables serve every instance.
    SetExchange(BindExchange(std::span(kExchange), m_fields));
    SetCommands(BindCommands(std::span(kCommands), *this));
}

BOOL CLauncherDlg::OnInitDialog()
{
    // The base call comes first because the steps below work on the dialog's controls.
    CDialog::OnInitDialog();
    // The same QIcon is set as the large icon (TRUE) and the small icon (FALSE). It holds both the
    // 16 and 32 pixel images.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ReloadConfig(m_state, *this, m_services.messages);
    // This is assigned after ReloadConfig and before UpdateData(false), so the command-line box
    // shows launcherArgs.
    m_fields.m_strCmdLine = m_state.launcherArgs;
    UpdateData(false);
    return TRUE;
}

bool CLauncherDlg::UpdateData(bool saveAndValidate)
{
    // Turns the Panel's bool into the BOOL that CDialog uses, and back again.
    return CDialog::UpdateData(saveAndValidate ? TRUE : FALSE) != FALSE;
}

void CLauncherDlg::UpdateAutoLaunchButton()
{
    UpdateData(true);
    // The controls are read first so the check state is current. The button is disabled only when
    // the value is exactly 1; any other value enables it.
    GetDlgItem(IDC_LAUNCH_PROXY)->EnableWindow(m_fields.m_bAutoProxyLaunch == 1 ? FALSE : TRUE);
}

void CLauncherDlg::UpdateAutoAddressButton()
{
    UpdateData(true);
    GetDlgItem(IDC_SET_PROXY_IP)->EnableWindow(m_fields.m_bAutoProxyAddr == 1 ? FALSE : TRUE);
}

void CLauncherDlg::LaunchGameWith(std::string LauncherState::*program,
                                  std::string LauncherState::*cmdLine)
{
    // Only a true result from LaunchGame closes the panel. When it returns false the panel stays
    // open.
    if (LaunchGame(m_state.*program, m_state.*cmdLine, m_state, *this, m_services))
        EndDialog(IDCANCEL); // close-on-start: the process ends with status 1
}

void CLauncherDlg::OnVgaPrimary()
{
    LaunchGameWith(&LauncherState::vgaExe, &LauncherState::vgaCmdLine);
}

void CLauncherDlg::OnGlPrimary()
{
    LaunchGameWith(&LauncherState::glExe, &LauncherState::glCmdLine);
}

void CLauncherDlg::OnVgaSecondary()
{
    // The secondary builds share the primary builds' command lines; only the executable differs.
    LaunchGameWith(&LauncherState::vgaExe2, &LauncherState::vgaCmdLine);
}

void CLauncherDlg::OnGlSecondary()
{
    LaunchGameWith(&LauncherState::glExe2, &LauncherState::glCmdLine);
}

void CLauncherDlg::OnLaunchProxy()
{
    LaunchProxy(m_state, m_services);
}

void CLauncherDlg::OnSetProxyIp()
{
    SetProxyAddress(m_state, *this, m_services);
}

void CLauncherDlg::SwitchSkinOf(std::size_t button)
{
    // The index runs 0 for the original skin and 1 and 2 for the modified skins, as the three
    // handlers below pass it.
    const SkinButton& skin = kSkinButtons[button];
    SwitchSkin(m_state.*skin.source, skin.message, m_state, m_services);
}

void CLauncherDlg::OnSkinOriginal()
{
    SwitchSkinOf(0);
}

void CLauncherDlg::OnSkinModified1()
{
    SwitchSkinOf(1);
}

void CLauncherDlg::OnSkinModified2()
{
    SwitchSkinOf(2);
}

void CLauncherDlg::OnSetup()
{
    m_setupDlg.DoModal();
    // The configuration is reloaded however setup was closed, so the panel picks up whatever setup
    // saved.
    ReloadConfig(m_state, *this, m_services.messages);
}

void CLauncherDlg::OnReloadConfig()
{
    ReloadConfig(m_state, *this, m_services.messages);
}

void CLauncherDlg::OnAbout()
{
    m_aboutDlg.DoModal();
}

void CLauncherDlg::OnFieldEdited()
{
    // Copies every bound control into m_fields, not just the one that changed.
    UpdateData(true);
}

} // namespace fenmarch
