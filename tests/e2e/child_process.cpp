/*
 * Starts test programs with posix_spawnp and follows them until they exit. Each child's standard
 * input is /dev/null, and its output can be appended to files. ChildProcess spawns in its
 * constructor. Reap stores the exit status the first time waitpid returns it. Running and
 * WaitForExit poll through Reap with WNOHANG, while Kill and the destructor send SIGKILL and then
 * block in Reap until the child is gone.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fenmarch::e2e {
namespace {

// The pointers aim into the strings' own buffers, so `texts` must outlive them and stay unchanged
// meanwhile; the trailing null ends the list as exec expects.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// For an entry with no '=', find gives npos and the whole entry counts as the name.
std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const SpawnOptions& options)
{
    FileActions actions;
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), options.workingDirectory.c_str());
    // Standard input is always /dev/null, so no child can wait on the test's terminal.
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // O_APPEND lets stdout and stderr name the same file and interleave rather than overwrite each
    // other.
    if (!options.stdoutFile.empty())
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, options.stdoutFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (!options.stderrFile.empty())
        posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, options.stderrFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (options.handedFd >= 0)
        posix_spawn_file_actions_adddup2(actions.get(), options.handedFd, 3);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Copied because PointersTo needs strings it can point into without const.
    std::vector<std::string> envp = options.environment;
    std::vector<char*> argvPointers = PointersTo(argv);
    std::vector<char*> envpPointers = PointersTo(envp);

    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, program.c_str(), actions.get(), nullptr, argvPointers.data(),
                     envp.empty() ? environ : envpPointers.data());
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    return pid;
}

// A child killed by SIGKILL (9), for example, reports 128 + 9 = 137.
int StatusOf(int waitStatus)
{
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

} // namespace

// An entry is dropped if its name is in `removed` or among the names being set, so each set name
// appears once, with its new value, at the end; e.g. removed {"WAYLAND_DISPLAY"} and set
// {"DISPLAY=:5"} drop both old names and append DISPLAY=:5.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& set)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool keep = true;
        for (const std::string& name : removed)
            keep = keep && NameOf(text) != name;
        for (const std::string& replacement : set)
            keep = keep && NameOf(text) != NameOf(replacement);
        if (keep)
            environment.push_back(text);
    }
    environment.insert(environment.end(), set.begin(), set.end());
    return environment;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const SpawnOptions& options)
    : m_pid(Spawn(program, arguments, options))
{
}

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Reap(int flags)
{
    // Once reaped, the pid must not be waited on again, so the stored status answers.
    if (m_status)
        return true;
    int waitStatus = 0;
    pid_t result;
    do {
        result = waitpid(m_pid, &waitStatus, flags);
    } while (result < 0 && errno == EINTR);
    // With WNOHANG a result of 0 means still running; an error also returns false.
    if (result != m_pid)
        return false;
    m_status = StatusOf(waitStatus);
    return true;
}

bool ChildProcess::Running()
{
    return !Reap(WNOHANG);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // A timeout is not reported separately: m_status simply stays empty.
    WaitUntil([this] { return !Running(); }, timeout);
    return m_status;
}

void ChildProcess::Kill()
{
    // Only a child not yet reaped is signalled, so a pid already waited for is never killed;
    // Reap(0) then blocks until the child is gone.
    if (m_pid > 0 && Running()) {
        ::kill(m_pid, SIGKILL);
        Reap(0);
    }
}

} // namespace fenmarch::e2e
