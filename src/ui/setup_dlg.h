#pragma once

#include "config/launcher_settings.h"
#include "config/services.h"
#include "toolkit/cdialog.h"

namespace fenmarch {

// The setup dialog: edits the eighteen settings, loads the settings file when it opens and
// saves it on OK.
class CSetupDlg final : public CDialog {
public:
    explicit CSetupDlg(Services& services);

    BOOL OnInitDialog() override;

private:
    LauncherSettings m_settings;
    Services& m_services;
};

} // namespace fenmarch
