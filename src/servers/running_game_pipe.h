#pragma once

#include "platform/game_command_pipe.h"

namespace fenmarch {

class BrowserSettings;

// The running game's command pipe as the player allows it: Join hands servers to it while
// the preference "join into the running game" is on, and never while it is off.
class RunningGamePipe final : public GameCommandPipe {
public:
    // The game's pipe in `directory` (the game's own is /tmp), trusted when `owner` owns it.
    RunningGamePipe(const BrowserSettings& settings, std::string_view directory, uid_t owner);

    bool Send(std::string_view commands, std::string* why) override;

private:
    const BrowserSettings& m_settings;
    FifoCommandPipe m_pipe;
};

} // namespace fenmarch
