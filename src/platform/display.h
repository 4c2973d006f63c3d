#pragma once

namespace fenmarch {

// Whether a graphical session is there to show windows on (DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM is set). Without one, Qt's widget application aborts as it starts.
bool HasDisplay();

} // namespace fenmarch
