/*
 * Wraps a FifoCommandPipe so that commands reach the running game only while the preference allows
 * it; otherwise Send fails and fills `why` with a readable reason when one is asked for.
 */
#include "servers/running_game_pipe.h"

#include "servers/browser_settings.h"

namespace fenmarch {

RunningGamePipe::RunningGamePipe(const BrowserSettings& settings, std::string_view directory,
                                 uid_t owner)
    : m_settings(settings), m_pipe(directory, owner)
{
}

bool RunningGamePipe::Send(std::string_view commands, std::string* why)
{
    if (!m_settings.joinRunningGame()) {
        if (why)
            *why = "Joining into the running game is turned off in the preferences.";
        return false;
    }
    return m_pipe.Send(commands, why);
}

} // namespace fenmarch
