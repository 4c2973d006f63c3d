#include "ui/setup_dlg_template.h"

namespace fenmarch {

const DialogTemplate kSetupDialogTemplate = {IDD_SETUP_DIALOG, "Fenmarch V 1.4 Setup", 533, 367, {}};

} // namespace fenmarch
