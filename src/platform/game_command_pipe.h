#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace fenmarch {

// The most the game reads from its command pipe at once; a longer write would be cut in two.
inline constexpr std::size_t kMaxPipeCommandBytes = 1023;

// Hands console commands to a game that is already running.
class GameCommandPipe {
public:
    virtual ~GameCommandPipe() = default;
    // Writes `commands` (console lines, each ending in LF) to the running game in one piece.
    // Returns false, with `why`, when no trustworthy game reads them or they were not all
    // written; then the game has run none of them.
    virtual bool Send(std::string_view commands, std::string* why) = 0;
};

// The login name the game puts in its pipe's name: getlogin(), or "(null)" when that fails,
// which is what the game's own formatting then makes of it.
std::string GamePipeLoginName();

// The FIFO `directory`/ezquake_fifo_<login> the game makes and reads while it runs. It is
// written only when it is a FIFO reached without following a link, owned by `owner`, writable
// by no group or other user, and read by someone: anyone may create a file at that path.
class FifoCommandPipe final : public GameCommandPipe {
public:
    FifoCommandPipe(std::string_view directory, uid_t owner);
    // The game's own pipe in /tmp, trusted when it belongs to this process's real user.
    FifoCommandPipe();

    const std::string& path() const { return m_path; }
    bool Send(std::string_view commands, std::string* why) override;

private:
    std::string m_path;
    uid_t m_owner;
};

// One write() of `bytes` to `fd` with SIGPIPE held back for the call, so a reader that has
// gone leaves EPIPE instead of ending the program. Returns what write() returns, and errno.
ssize_t WriteWithoutSigpipe(int fd, std::string_view bytes);

} // namespace fenmarch
