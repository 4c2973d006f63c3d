#pragma once

#include "virtual_display.h"

#include <string>
#include <vector>

namespace fenmarch::e2e {

// The player's keyboard on a display, through xdotool: keys go to the window that has the
// keyboard focus, as real key presses would.
class Keyboard {
public:
    explicit Keyboard(const std::string& display);

    // Keys as xdotool names them: "Tab", "shift+Tab", "space", "Return", "Escape", "alt+e".
    void Press(const std::vector<std::string>& keys);
    void Type(const std::string& text);
    // Gives a window the keyboard focus, as clicking into it would.
    void Focus(WindowId window);

private:
    void Xdotool(const std::vector<std::string>& arguments);

    std::vector<std::string> m_environment;
};

} // namespace fenmarch::e2e
