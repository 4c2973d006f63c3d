#include "platform/program_runner.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fenmarch {
namespace {

// Spawn settings: the program gets a session of its own, so it outlives the launcher and its
// terminal, and starts with no blocked signals and default handling of the ones a parent may
// have changed.
class SpawnSettings {
public:
    explicit SpawnSettings(const std::string& workingDirectory)
    {
        posix_spawnattr_init(&m_attributes);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                    POSIX_SPAWN_SETSIGDEF);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        sigaddset(&signals, SIGCHLD);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);

        posix_spawn_file_actions_init(&m_actions);
        if (!workingDirectory.empty())
            posix_spawn_file_actions_addchdir_np(&m_actions, workingDirectory.c_str());
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawnattr_t* Attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

} // namespace

bool DetachedProgramRunner::Start(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& workingDirectory, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (program.empty())
        return fail("no program given");

    // A bare name means a file in the current directory: never search PATH.
    std::string path = program;
    if (path.find('/') == std::string::npos) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return fail(std::string("getcwd: ") + std::strerror(errno));
        path = std::string(cwd) + "/" + path;
    }

    // The arguments are handed over as the bytes they are, with no shell in between.
    std::vector<std::string> copies(arguments);
    std::vector<char*> argv{path.data()};
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const SpawnSettings settings(workingDirectory);
    pid_t pid = 0;
    // glibc reports a program that cannot be run (missing, not executable, a bad working
    // directory) as the result of the call itself.
    const int result = ::posix_spawn(&pid, path.c_str(), settings.Actions(), settings.Attributes(),
                                     argv.data(), environ);
    if (result != 0)
        return fail(std::strerror(result));

    // Nothing is kept of the program: a thread of its own collects its exit status whenever it
    // ends, so it never lingers as a zombie, and the launcher never waits for it.
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace fenmarch
