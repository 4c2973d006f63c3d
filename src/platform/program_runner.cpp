#include "platform/program_runner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fenmarch {
namespace {

// What the started program's side reports through the pipe when it cannot run the program.
struct StartFailure {
    int step; // 0: changing to the working directory, 1: running the program
    int error;
};

void Report(int fd, int step)
{
    const StartFailure failure{step, errno};
    [[maybe_unused]] const ssize_t written = ::write(fd, &failure, sizeof failure);
}

} // namespace

// The program is started by a short-lived intermediate process, so it belongs to no one here:
// it outlives the launcher and never becomes a zombie of it. Arguments are handed over as the
// bytes they are, with no shell and no search path.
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

    std::string path = program;
    if (path.find('/') == std::string::npos) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return fail(std::string("getcwd: ") + std::strerror(errno));
        path = std::string(cwd) + "/" + path;
    }

    // Everything the child needs is prepared here: after fork it may only make system calls.
    std::vector<char*> argv;
    argv.push_back(path.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return fail(std::string("pipe: ") + std::strerror(errno));

    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        const pid_t started = ::fork();
        if (started == 0) {
            if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
                Report(pipeFds[1], 0);
                ::_exit(127);
            }
            ::execve(path.c_str(), argv.data(), environ);
            Report(pipeFds[1], 1);
            ::_exit(127);
        }
        if (started < 0)
            Report(pipeFds[1], 1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (intermediate < 0) {
        ::close(pipeFds[0]);
        return fail(std::string("fork: ") + std::strerror(errno));
    }
    while (::waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }

    // The pipe closes without a word when the program is running.
    StartFailure failure{};
    ssize_t got;
    while ((got = ::read(pipeFds[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(pipeFds[0]);
    if (got == static_cast<ssize_t>(sizeof failure))
        return fail(std::string(failure.step == 0 ? "chdir: " : "execve: ") +
                    std::strerror(failure.error));
    return true;
}

} // namespace fenmarch
