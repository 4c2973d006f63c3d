#pragma once

#include "config/launcher_state.h"
#include "config/panel.h"
#include "config/services.h"
#include "toolkit/cdialog.h"
#include "ui/about_dlg.h"
#include "ui/setup_dlg.h"

#include <QIcon>

namespace fenmarch {

// The main launcher panel: starts the game builds and the proxy, redirects the next game
// connection through the proxy, switches the base skin, and opens setup and about.
class CLauncherDlg final : public CDialog, public Panel {
public:
    CLauncherDlg(LauncherState& state, Services& services);

    BOOL OnInitDialog() override;

    // What the reload, launch and proxy operations use.
    PanelFields& Fields() override { return m_fields; }
    bool UpdateData(bool saveAndValidate) override;
    void UpdateAutoLaunchButton() override;
    void UpdateAutoAddressButton() override;

    // Command handlers, routed by the command table.
    void OnVgaPrimary();
    void OnGlPrimary();
    void OnVgaSecondary();
    void OnGlSecondary();
    void OnLaunchProxy();
    void OnSetProxyIp();
    void OnSkinOriginal();
    void OnSkinModified1();
    void OnSkinModified2();
    void OnSetup();
    void OnReloadConfig();
    void OnAbout();
    void OnFieldEdited();

private:
    void LaunchGameWith(std::string LauncherState::*program, std::string LauncherState::*cmdLine);
    void SwitchSkinOf(std::size_t button);

    LauncherState& m_state;
    Services& m_services;
    CSetupDlg m_setupDlg;
    CAboutDlg m_aboutDlg;
    PanelFields m_fields;
    QIcon m_hIcon;
};

} // namespace fenmarch
