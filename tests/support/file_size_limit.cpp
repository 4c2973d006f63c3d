/*
 * Implements the file-size-limit helpers: ScopedFileSizeLimit lowers the soft RLIMIT_FSIZE with
 * SIGXFSZ ignored and restores both on destruction, and RunWithFileSizeLimit runs an operation
 * under such a limit in a forked child and returns its report over a pipe.
 */
#include "support/file_size_limit.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fenmarch::testing {

// SIGXFSZ is ignored in the initializer before the limit is lowered, so there is no moment when an
// oversized write could end the process; the destructor undoes them in reverse order.
ScopedFileSizeLimit::ScopedFileSizeLimit(std::size_t bytes)
    : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    // Only the soft limit changes and the hard limit is kept, so the destructor may raise the soft
    // limit back without privileges.
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
}

ChildOutcome RunWithFileSizeLimit(std::size_t limit, const std::function<std::string()>& operation)
{
    int fds[2];
    // On pipe or fork failure the default outcome comes back: exitedNormally false and an empty
    // report.
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(fds[0]);
        // The limit applies only inside the child, so the parent's files are unaffected.
        const ScopedFileSizeLimit fileSize(limit);
        const std::string report = operation();
        // A pipe is not a file: the limit does not apply to it.
        const bool sent =
            ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    // End of file comes only after every write end is closed, the parent's above and the child's
    // at its exit; a read error stops with what arrived so far.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            break;
        outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    // exitedNormally is set only when this child was reaped and exited with status 0.
    if (::waitpid(child, &status, 0) == child)
        outcome.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

} // namespace fenmarch::testing
