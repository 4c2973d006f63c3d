#pragma once

#include "config/launcher_settings.h"
#include "config/services.h"
#include "toolkit/cdialog.h"

namespace fenmarch {

// The setup dialog: edits the eighteen settings, loads the settings file when it opens and
// saves it on OK. Its settings outlive each opening, so a missing file shows the last values.
class CSetupDlg final : public CDialog {
public:
    explicit CSetupDlg(Services& services);

    BOOL OnInitDialog() override;
    // Saves, and ends with IDOK only when the file was written.
    void OnOK() override;
    // Puts the settings kept since the opening back into the controls and ends with IDCANCEL.
    void OnCancel() override;

    // Reads the settings file and shows what was read; a damaged file is reported and the
    // settings read before the damage are shown, so the player can correct and save them.
    void Load();
    // Takes the controls' values and writes the settings file; a failure is reported.
    bool Save();
    void OnSaveIni();

private:
    Services& m_services;
    LauncherSettings m_settings;
};

} // namespace fenmarch
