#include "faults/fault_support.h"

#include "support/temp_dir.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fenmarch::testing {

LauncherSettings RealisticSettings()
{
    LauncherSettings s;
    s.vgaExe = "qwcl.exe";
    s.vgaCmdLine = "-mem 16";
    s.glExe = "glqwcl.exe";
    s.glCmdLine = "-width 1024 -height 768";
    s.skinOriginal = "skins\\original.pcx";
    s.skinModified1 = "skins\\white.pcx";
    s.skinModified2 = "skins\\bright.pcx";
    s.skinTarget = "qw\\skins\\base.pcx";
    s.proxyExe = "dorvin.exe";
    s.proxyCmdLine = "-n";
    s.proxyHost = "localhost";
    s.autoProxyStart = 1;
    s.askConfirm = 1;
    s.closeOnStart = 0;
    s.vgaExe2 = "qwcl-old.exe";
    s.glExe2 = "glqwcl-old.exe";
    s.autoAddressSetting = 1;
    s.proxyCommands = "bind x \"say hi\"";
    return s;
}

std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = std::filesystem::relative(entry.path(), dir).string();
        files[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
    return files;
}

ChildOutcome RunWithFileSizeLimit(std::size_t limit, const std::function<std::string()>& operation)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit fileSize{};
        ::getrlimit(RLIMIT_FSIZE, &fileSize);
        fileSize.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            ::_exit(3);
        const std::string report = operation();
        // A pipe is not a file: the limit does not apply to it.
        const bool sent =
            ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            break;
        outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child)
        outcome.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

} // namespace fenmarch::testing
