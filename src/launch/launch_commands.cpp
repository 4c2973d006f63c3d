/*
 * Both buttons end in StartProgram. LaunchGame first runs the automatic proxy steps the panel's
 * flags ask for; only a flag of exactly 1 counts.
 */
#include "launch/launch_commands.h"

#include "launch/program_starter.h"
#include "proxy/proxy_script.h"

namespace fenmarch {

bool LaunchGame(const std::string& program, const std::string& cmdLine, LauncherState& state,
                Panel& panel, Services& services)
{
    const PanelFields& fields = panel.Fields();
    // A failed script write stops the launch before the proxy or game starts. LaunchProxy's
    // outcome is not checked.
    if (fields.m_bAutoProxyAddr == 1 && !SetProxyAddress(state, panel, services))
        return false;
    if (fields.m_bAutoProxyLaunch == 1)
        LaunchProxy(state, services);

    // The placeholder text is never passed on as arguments.
    const std::string lastPart = fields.m_strCmdLine == kNoCommandLine ? "" : fields.m_strCmdLine;
    const int r = StartProgram(state.askConfirm, program + " ", cmdLine + " ", lastPart, services);
    return r == 1 && state.closeOnStart == 1;
}

void LaunchProxy(LauncherState& state, Services& services)
{
    StartProgram(state.askConfirm, state.proxyExe + " ", " ", state.proxyCmdLine + " ", services);
}

} // namespace fenmarch
