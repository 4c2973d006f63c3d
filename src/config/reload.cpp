/*
 * Loads the settings record into a copy of the current values, then splits it between the launcher
 * state and the panel, and then reads GameSpy's connect file to find the server address.
 * CurrentSettings and Apply mirror each other: fields 12 and 17 live in the panel's fields and
 * every other field lives in the state. Each stage returns early when it fails, so later stages
 * run only after earlier ones succeed. The panel's controls are refreshed with UpdateData(false)
 * as stages complete.
 */
#include "config/reload.h"

#include "config/settings_file.h"
#include "proxy/connect_file.h"
#include "proxy/extract_connect.h"

namespace fenmarch {
namespace {

// The record as the state and the panel hold it now, so that fields a damaged file does not
// reach are written back unchanged.
LauncherSettings CurrentSettings(const LauncherState& state, const PanelFields& fields)
{
    LauncherSettings s;
    s.vgaExe = state.vgaExe;
    s.vgaCmdLine = state.vgaCmdLine;
    s.glExe = state.glExe;
    s.glCmdLine = state.glCmdLine;
    s.skinOriginal = state.skinOriginal;
    s.skinModified1 = state.skinModified1;
    s.skinModified2 = state.skinModified2;
    s.skinTarget = state.skinTarget;
    s.proxyExe = state.proxyExe;
    s.proxyCmdLine = state.proxyCmdLine;
    s.proxyHost = state.proxyHost;
    s.autoProxyStart = fields.m_bAutoProxyLaunch;
    s.askConfirm = state.askConfirm;
    s.closeOnStart = state.closeOnStart;
    s.vgaExe2 = state.vgaExe2;
    s.glExe2 = state.glExe2;
    s.autoAddressSetting = fields.m_bAutoProxyAddr;
    s.proxyCommands = state.proxyCommands;
    return s;
}

// Fields 12 and 17 are the panel's start values; every other field goes to the state.
void Apply(const LauncherSettings& s, LauncherState& state, PanelFields& fields)
{
    state.vgaExe = s.vgaExe;
    state.vgaCmdLine = s.vgaCmdLine;
    state.glExe = s.glExe;
    state.glCmdLine = s.glCmdLine;
    state.skinOriginal = s.skinOriginal;
    state.skinModified1 = s.skinModified1;
    state.skinModified2 = s.skinModified2;
    state.skinTarget = s.skinTarget;
    state.proxyExe = s.proxyExe;
    state.proxyCmdLine = s.proxyCmdLine;
    state.proxyHost = s.proxyHost;
    fields.m_bAutoProxyLaunch = s.autoProxyStart;
    state.askConfirm = s.askConfirm;
    state.closeOnStart = s.closeOnStart;
    state.vgaExe2 = s.vgaExe2;
    state.glExe2 = s.glExe2;
    fields.m_bAutoProxyAddr = s.autoAddressSetting;
    state.proxyCommands = s.proxyCommands;
}

} // namespace

void ReloadConfig(LauncherState& state, Panel& panel, MessageBoxes& messages)
{
    PanelFields& fields = panel.Fields();
    LauncherSettings settings = CurrentSettings(state, fields);
    // LoadSettings writes into `settings` in place. On Damaged, the fields before the failing one
    // are new, and the rest keep the values CurrentSettings copied in.
    const SettingsLoadResult loaded = LoadSettings(settings);
    if (loaded.outcome == SettingsLoadOutcome::NotOpened)
        return;
    // Runs for Damaged too, so the partly read record reaches the state and panel before the
    // message is shown.
    Apply(settings, state, fields);
    if (loaded.outcome == SettingsLoadOutcome::Damaged) {
        // Stops before the " ; " prefix, GameSpy's file and the button updates.
        messages.Show(SettingsReadFailureMessage(loaded), kMessageOk);
        return;
    }

    // Applied to the text just read, so it never doubles.
    if (!state.proxyCommands.empty())
        state.proxyCommands = " ; " + state.proxyCommands;
    // Shows the two auto flags just read in their check boxes before GameSpy's file is read.
    panel.UpdateData(false);

    const std::optional<ConnectFile> connectFile = ReadConnectFile();
    if (!connectFile)
        return;
    // Kept in the state and passed with the text to ExtractConnect below.
    state.connectBytes = connectFile->bytesRead;
    fields.m_strCfgText = connectFile->text;
    // Puts GameSpy's text in its box before parsing, so the text is shown even when no connect
    // command is found.
    panel.UpdateData(false);

    const ConnectSplit split = ExtractConnect(fields.m_strCfgText, state.connectBytes);
    if (!split.found) {
        // Returns without UpdateData, so the control shows "not found" only after a later
        // UpdateData(false). connectHead and connectTail keep what they held before.
        fields.m_strServerAddr = kAddressNotFound;
        return;
    }
    fields.m_strServerAddr = split.address;
    state.connectHead = split.connectHead;
    state.connectTail = split.connectTail;
    panel.UpdateData(false);
    // The two buttons are re-greyed only on this path, where an address was found.
    panel.UpdateAutoLaunchButton();
    panel.UpdateAutoAddressButton();
}

} // namespace fenmarch
