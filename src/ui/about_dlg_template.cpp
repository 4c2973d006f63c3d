#include "ui/about_dlg_template.h"

namespace fenmarch {

const DialogTemplate kAboutDialogTemplate = {IDD_ABOUT_DIALOG, "About Fenmarch", 310, 215, {}};

} // namespace fenmarch
