#pragma once

#include "config/launcher_state.h"
#include "toolkit/cwinapp.h"

namespace fenmarch {

// The application: keeps its own command line for the game and runs the main panel for the
// whole life of the process.
class CLauncherApp final : public CWinApp {
public:
    CLauncherApp();
    BOOL InitInstance() override;

private:
    LauncherState m_state;
};

} // namespace fenmarch
