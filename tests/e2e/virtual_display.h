#pragma once

#include "child_process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

using Display = struct _XDisplay;

namespace fenmarch::e2e {

using WindowId = unsigned long;

// A private X server (Xvfb) on a free display number, with a connection of the test's own to
// look at the windows on it. No window manager runs: top-level windows are direct children
// of the root window. The server is stopped when the object goes away.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& logFile);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return m_name; }

    // The mapped top-level windows of the process `pid`, oldest first.
    std::vector<WindowId> VisibleWindowsOf(pid_t pid);
    std::string WindowCaption(WindowId window);
    WindowId FocusedWindow();
    // What a window manager sends when the player clicks the window's close box.
    void SendCloseRequest(WindowId window);

private:
    std::unique_ptr<ChildProcess> m_server;
    std::string m_name;
    Display* m_connection = nullptr;
};

} // namespace fenmarch::e2e
