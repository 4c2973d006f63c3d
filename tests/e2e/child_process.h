#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace fenmarch::e2e {

// The environment of this test process with some names removed and some set.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& removed,
                                         const std::vector<std::string>& set);

struct SpawnOptions {
    std::vector<std::string> environment;   // NAME=value entries; empty means this process's own
    std::filesystem::path workingDirectory; // empty means this process's own
    std::filesystem::path stdoutFile;       // empty means this process's own
    std::filesystem::path stderrFile;       // empty means this process's own
    int handedFd = -1; // this process's descriptor handed to the child as descriptor 3
};

// One program started without a shell (a name without a slash is searched in PATH). A child still
// running when the object goes away is killed and reaped, so a failing test leaves no process
// behind.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const SpawnOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    bool Running();
    // The exit status (128 + signal number after a signal), or nothing if still running.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    void Kill();

private:
    bool Reap(int flags);

    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// Calls `done` every few milliseconds until it returns true or the time is up.
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(15))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace fenmarch::e2e
