// Stand-in game client for the click-to-start measurement: its first act is to append the
// CLOCK_MONOTONIC time (nanoseconds) to the file named by FENMARCH_BENCH_LOG. Built static
// and with no C++ runtime use, so little happens between exec and that timestamp.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

int main()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* log = std::getenv("FENMARCH_BENCH_LOG");
    if (!log)
        return 2;
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return 2;
    const bool ok = write(fd, line, static_cast<std::size_t>(length)) == length;
    close(fd);
    return ok ? 0 : 2;
}
