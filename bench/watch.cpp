// Measures a program's start-up on an X display without a window manager (Xvfb):
//
//   fenmarch_bench_watch map <program> [args...]
//       Starts the program and prints "map_us <n>", the time from just before exec to the
//       MapNotify of its first top-level window, and "cpu_us <n>", the processor time all its
//       threads had used by then (less disturbed by other work on a shared machine); keeps it
//       running for a moment, ends it and prints "maxrss_kib <n>", the peak resident set size
//       the kernel recorded for it.
//
//   fenmarch_bench_watch click <log> <clicks> <fx> <fy> <program> [args...]
//       Starts the program, waits for its window, then <clicks> times moves the pointer to
//       the fraction (fx, fy) of the window and clicks there through XTest. Each click must
//       start a stand-in that appends its CLOCK_MONOTONIC start time to <log>; prints
//       "click_us <n>" per click: from just before the button release reached the X server
//       (Qt emits clicked() on release) to the stand-in's first instruction of main().

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

[[noreturn]] void Die(const char* what)
{
    std::fprintf(stderr, "fenmarch_bench_watch: %s\n", what);
    std::exit(2);
}

struct Started {
    pid_t pid;
    long long execNs;
};

// Forks and execs; the timestamp is taken in the child right before execv.
Started Start(char** argv)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        Die("pipe");
    const pid_t pid = fork();
    if (pid < 0)
        Die("fork");
    if (pid == 0) {
        close(pipeFds[0]);
        const long long now = MonotonicNs();
        if (write(pipeFds[1], &now, sizeof now) != sizeof now)
            _exit(127);
        close(pipeFds[1]);
        execv(argv[0], argv);
        _exit(127);
    }
    close(pipeFds[1]);
    long long execNs = 0;
    if (read(pipeFds[0], &execNs, sizeof execNs) != sizeof execNs)
        Die("child did not start");
    close(pipeFds[0]);
    return {pid, execNs};
}

// Waits for the first top-level window mapped after the start; returns it and the time.
Window WaitForMap(Display* display, long long* mappedNs)
{
    const long long deadline = MonotonicNs() + 30'000'000'000LL;
    XEvent event;
    while (MonotonicNs() < deadline) {
        while (XPending(display)) {
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                *mappedNs = MonotonicNs();
                return event.xmap.window;
            }
        }
        // Block until the X connection has something to read.
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval timeout{0, 100000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &timeout);
    }
    Die("no window was mapped within 30 s");
}

// Processor time used so far by all threads of `pid`: the first field of each thread's
// schedstat, in nanoseconds.
long long CpuNs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        Die("cannot read the program's threads in /proc");
    long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (in >> ns)
            total += ns;
    }
    closedir(dir);
    return total;
}

long EndAndReadMaxRss(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Die("wait4");
    return usage.ru_maxrss;
}

std::size_t LineCount(const char* path)
{
    std::ifstream in(path);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

long long LastLine(const char* path)
{
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    return std::atoll(last.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        Die("usage: map <program> [args...] | click <log> <clicks> <fx> <fy> <program> [args...]");
    const std::string mode = argv[1];
    if (mode == "click" && argc < 7)
        Die("click needs <log> <clicks> <fx> <fy> <program>");

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        Die("cannot open the display");
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    char** program = argv + (mode == "click" ? 6 : 2);
    const Started started = Start(program);
    long long mappedNs = 0;
    const Window window = WaitForMap(display, &mappedNs);

    if (mode == "map") {
        const long long cpuNs = CpuNs(started.pid);
        std::printf("map_us %lld\ncpu_us %lld\n", (mappedNs - started.execNs) / 1000, cpuNs / 1000);
        // Let it paint and settle before reading its peak memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::printf("maxrss_kib %ld\n", EndAndReadMaxRss(started.pid));
        return 0;
    }

    const char* log = argv[2];
    const int clicks = std::atoi(argv[3]);
    const double fx = std::atof(argv[4]);
    const double fy = std::atof(argv[5]);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, static_cast<int>(attributes.width * fx),
                          static_cast<int>(attributes.height * fy), &x, &y, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    for (int i = 0; i < clicks; ++i) {
        const std::size_t before = LineCount(log);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const long long clickNs = MonotonicNs();
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const long long deadline = clickNs + 5'000'000'000LL;
        while (LineCount(log) <= before && MonotonicNs() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (LineCount(log) <= before)
            Die("the click started nothing within 5 s");
        std::printf("click_us %lld\n", (LastLine(log) - clickNs) / 1000);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EndAndReadMaxRss(started.pid);
    return 0;
}
