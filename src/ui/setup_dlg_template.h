#pragma once

#include "toolkit/dialog_template.h"

namespace fenmarch {

inline constexpr int IDD_SETUP_DIALOG = 129;
extern const DialogTemplate kSetupDialogTemplate;

} // namespace fenmarch
