/*
 * Turns the server address found in the connect file into a proxy join: the game's command line
 * connects to the proxy and runs the script, and the script is the original connect text with its
 * connect command replaced by an alias that has the proxy connect on.
 */
#include "proxy/proxy_script.h"

#include "platform/path_mapping.h"

namespace fenmarch {
namespace {

constexpr const char* kScriptFileName = "Fenmarch.cfg";

} // namespace

bool SetProxyAddress(LauncherState& state, Panel& panel, Services& services)
{
    PanelFields& fields = panel.Fields();
    if (fields.m_strServerAddr == kAddressNotFound) {
        services.messages.Show(
            "Connect information not found in \"Gamespy.cfg\" file.\nMaybe you did not DISABLE "
            "\"Use Network Connections for Quakeworld\" in Gamespy setup.",
            kMessageOk);
        return true;
    }

    const std::string connect = "+connect " + state.proxyHost;
    const std::string alias =
        "alias proxyautoexec \"say .connect " + fields.m_strServerAddr + state.proxyCommands + "\"";
    fields.m_strCmdLine = connect + " +exec " + kScriptFileName;
    state.scriptText = state.connectHead + alias + state.connectTail;
    fields.m_strCfgText = state.scriptText;
    panel.UpdateData(false);

    // The game opens the script by its exact name, so only the directory's case is looked up.
    const std::string path = MapPath("id1") + "/" + kScriptFileName;
    std::string error;
    if (!services.files.Replace(path, fields.m_strCfgText, &error)) {
        services.messages.Show("Could not write " + path + ": " + error, kMessageOk);
        return false;
    }
    return true;
}

} // namespace fenmarch
