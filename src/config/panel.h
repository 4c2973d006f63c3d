#pragma once

#include <cstdint>
#include <string>

namespace fenmarch {

// What the "IP:" box shows when GameSpy's file holds no connect command.
inline constexpr const char* kAddressNotFound = "not found";

// The five values the main panel binds to its controls, in exchange order.
struct PanelFields {
    std::string m_strCmdLine;            // command line handed to the game
    std::string m_strServerAddr;         // server address from GameSpy's file, or "not found"
    std::int32_t m_bAutoProxyLaunch = 0; // start the proxy before every game start
    std::string m_strCfgText;            // GameSpy's text, or the generated script
    std::int32_t m_bAutoProxyAddr = 0;   // write the proxy script before every game start
};

// What the reload, launch and proxy operations need of the main panel. The real panel is a
// dialog; tests use a plain fake.
class Panel {
public:
    virtual ~Panel() = default;
    virtual PanelFields& Fields() = 0;
    // false: fields to controls; true: controls to fields (false when a text is over its limit).
    virtual bool UpdateData(bool saveAndValidate) = 0;
    // Read the controls back, then grey "Launch Proxy" / "Set Proxy IP" when its auto box is set.
    virtual void UpdateAutoLaunchButton() = 0;
    virtual void UpdateAutoAddressButton() = 0;
};

} // namespace fenmarch
