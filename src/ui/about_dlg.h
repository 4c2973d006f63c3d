#pragma once

#include "toolkit/cdialog.h"

namespace fenmarch {

// The about box: the program, its version, its makers and how GameSpy must be set up.
class CAboutDlg final : public CDialog {
public:
    CAboutDlg();
};

} // namespace fenmarch
