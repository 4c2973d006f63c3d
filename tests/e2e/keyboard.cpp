/*
 * Drives the display by running xdotool, with DISPLAY set to the given display, once for each key
 * press, typing or focus request. Each call waits up to ten seconds for xdotool to exit and throws
 * if it fails or is still running.
 */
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
    // "--" keeps text that starts with a dash from being read as an option.
    Xdotool({"type", "--delay", "15", "--", text});
}

void Keyboard::Focus(WindowId window)
{
    Xdotool({"windowfocus", std::to_string(window)});
}

void Keyboard::Xdotool(const std::vector<std::string>& arguments)
{
    SpawnOptions options;
    options.environment = m_environment;
    ChildProcess xdotool("xdotool", arguments, options);
    const std::optional<int> status = xdotool.WaitForExit(std::chrono::seconds(10));
    // An empty status also compares unequal to 0, so a timeout throws too, and the xdotool child
    // is killed as it goes out of scope.
    if (status != 0)
        throw std::runtime_error(status ? "xdotool failed with status " + std::to_string(*status)
                                        : std::string("xdotool did not finish"));
}

} // namespace fenmarch::e2e
