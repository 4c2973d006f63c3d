/*
 * Tests FifoCommandPipe, which writes console commands into a per-user FIFO named ezquake_fifo_
 * plus the login name. Send returns true only when the path is itself a FIFO, not a link to one,
 * owned by the given user id, not writable by group or others, and has a reader. Otherwise the
 * reason names the path and nothing is written. A Reader opened non-blocking acts as the game's
 * side and drains what arrived. Other tests cover which command texts are refused whole, the
 * default /tmp location, and WriteWithoutSigpipe on a broken pipe.
 */
#include "platform/game_command_pipe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarch {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
namespace fs = std::filesystem;

const std::string kCommands = "name \"reed\"\nspectator \"0\"\nsetinfo prx \"\"\ncl_proxyaddr "
                              "\"\"\nconnect 127.0.0.1:27500\n";

void MakeFifo(const fs::path& path, mode_t mode)
{
    // Made 0600, then set with chmod, because mkfifo's mode is masked by the umask and chmod's is
    // not.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A reader attached the way the game attaches it, closed with the object.
class Reader {
public:
    // O_NONBLOCK, so opening for reading does not wait for a writer.
    explicit Reader(const fs::path& fifo) : m_fd(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)) {}
    Reader() = default;
    ~Reader() { ::close(m_fd); }
    Reader(const Reader&) = delete;

    // Everything waiting in the pipe now.
    std::string Drain() const
    {
        char chunk[4096];
        // With no descriptor, or nothing waiting (read returns -1), the result is empty.
        const ssize_t n = m_fd >= 0 ? ::read(m_fd, chunk, sizeof chunk) : 0;
        return std::string(chunk, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }

private:
    int m_fd = -1;
};

TEST(FifoCommandPipe, WritesOnlyToTheUsersOwnFifoWithAReader)
{
    struct Case {
        const char* what;
        // Makes what lies at the pipe's path; returns the reader of the FIFO behind it, if any.
        std::function<Reader(const fs::path& pipe, const fs::path& dir)> arrange;
        // Added to getuid() to give the pipe an expected owner that differs from the FIFO's real
        // owner.
        uid_t ownerOffset;
        std::string expectedWhy; // empty: sent
    };
    const auto fifoWithReader = [](mode_t mode) {
        return [mode](const fs::path& pipe, const fs::path&) {
            MakeFifo(pipe, mode);
            return Reader(pipe);
        };
    };
    const Case cases[] = {
        {"FIFO with a reader", fifoWithReader(0600), 0, ""},
        {"FIFO without a reader",
         [](const fs::path& pipe, const fs::path&) {
             MakeFifo(pipe, 0600);
             return Reader();
         },
         0, "has no reader"},
        {"nothing there", [](const fs::path&, const fs::path&) { return Reader(); }, 0,
         "does not exist"},
        {"regular file",
         [](const fs::path& pipe, const fs::path&) {
             WriteFile(pipe, "old");
             ::chmod(pipe.c_str(), 0600);
             return Reader();
         },
         0, "is not a FIFO"},
        {"directory",
         [](const fs::path& pipe, const fs::path&) {
             fs::create_directory(pipe);
             return Reader();
         },
         0, "Is a directory"},
        {"symbolic link to a good FIFO",
         [](const fs::path& pipe, const fs::path& dir) {
             MakeFifo(dir / "real", 0600);
             fs::create_symlink(dir / "real", pipe);
             // The reader is on the real FIFO, so an empty Drain shows nothing went through the
             // link.
             return Reader(dir / "real");
         },
         0, "is a symbolic link"},
        {"another user's FIFO", fifoWithReader(0600), 1, "belongs to user id"},
        {"group-writable FIFO", fifoWithReader(0620), 0, "(mode 0620)"},
        {"world-writable FIFO", fifoWithReader(0602), 0, "(mode 0602)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        FifoCommandPipe pipe(dir.path().string(), ::getuid() + c.ownerOffset);
        // The pipe lives directly in the given directory under the game's fixed name.
        ASSERT_EQ(pipe.path(), (dir / ("ezquake_fifo_" + GamePipeLoginName())).string());
        const Reader reader = c.arrange(pipe.path(), dir.path());

        std::string why;
        EXPECT_EQ(pipe.Send(kCommands, &why), c.expectedWhy.empty()) << c.what;
        if (c.expectedWhy.empty()) {
            EXPECT_EQ(reader.Drain(), kCommands) << c.what;
        } else {
            EXPECT_NE(why.find(c.expectedWhy), std::string::npos) << c.what << ": " << why;
            EXPECT_NE(why.find(pipe.path()), std::string::npos) << c.what << ": " << why;
            EXPECT_EQ(reader.Drain(), "") << c.what;
        }
        // For the regular-file case the old content must still be there; symlink_status keeps a
        // link from counting.
        if (fs::is_regular_file(fs::symlink_status(pipe.path()))) {
            EXPECT_EQ(ReadFile(pipe.path()), "old") << c.what;
        }
    }
}

TEST(FifoCommandPipe, RefusesCommandsTheGameWouldNotRunAsWritten)
{
    TempDir dir;
    FifoCommandPipe pipe(dir.path().string(), ::getuid());
    MakeFifo(pipe.path(), 0600);
    const Reader reader(pipe.path());

    // The limit includes the newline. This text is exactly that long and is sent; one byte more
    // gets it refused whole.
    const std::string longest = std::string(kMaxPipeCommandBytes - 1, 'x') + "\n";
    const std::pair<std::string, bool> cases[] = {
        {longest, true},
        {"x" + longest, false}, // refused whole rather than cut
        {"qw://127.0.0.1:27500/\n", false},
        {"QW://127.0.0.1:27500/\n", false},
        {"connect 127.0.0.1:27500", false},
        {"name \"a\r\"\nconnect 127.0.0.1:27500\n", false},
        {std::string("name \"a\0\"\n", 10), false},
        {"", false},
        {"say qw://127.0.0.1\n", true},
    };
    for (const auto& [commands, sent] : cases) {
        std::string why;
        EXPECT_EQ(pipe.Send(commands, &why), sent) << commands;
        EXPECT_EQ(reader.Drain(), sent ? commands : "") << commands;
        EXPECT_EQ(why.empty(), sent) << why;
    }
}

TEST(FifoCommandPipe, DefaultsToTheGamesOwnPipe)
{
    // Without arguments the directory is /tmp.
    EXPECT_EQ(FifoCommandPipe().path(), "/tmp/ezquake_fifo_" + GamePipeLoginName());
}

// A reader that goes between open() and write() leaves EPIPE, and the program runs on.
TEST(WriteWithoutSigpipe, ReportsABrokenPipeWithoutTheSignal)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(WriteWithoutSigpipe(ends[1], "connect 127.0.0.1:27500\n"), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);

    // Afterwards no SIGPIPE may be pending, and SIGPIPE must not be left blocked.
    sigset_t pending, blocked;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
}

} // namespace
} // namespace fenmarch
