#include "keyboard.h"

#include <stdexcept>

namespace fenmarch::e2e {

Keyboard::Keyboard(const std::string& display)
    : m_environment(EnvironmentWith({}, {"DISPLAY=" + display}))
{
}

void Keyboard::Press(const std::vector<std::string>& keys)
{
    std::vector<std::string> arguments{"key", "--delay", "15"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Xdotool(arguments);
}

void Keyboard::Type(const std::string& text)
{
    Xdotool({"type", "--delay", "15", "--", text});
}

void Keyboard::Focus(WindowId window)
{
    Xdotool({"windowfocus", "--sync", std::to_string(window)});
}

void Keyboard::Xdotool(const std::vector<std::string>& arguments)
{
    const RunResult result = Run("xdotool", arguments, m_environment);
    if (result.status != 0)
        throw std::runtime_error("xdotool failed with status " + std::to_string(result.status));
}

} // namespace fenmarch::e2e
