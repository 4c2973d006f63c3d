/*
 * Sends console commands to a running game through the FIFO it reads. Send checks the text first
 * (CommandsFault), then opens the path without blocking or following a link, examines the opened
 * descriptor rather than the path so the checks concern the very file written (FileFault), and
 * writes once through WriteWithoutSigpipe. Descriptor closes the file on every return, and each
 * failure becomes a message through Fail.
 */
#include "platform/game_command_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenmarch {
namespace {

// Stores the message only when a place was given, and always returns false so a caller can end
// with return Fail(...).
bool Fail(std::string* why, std::string message)
{
    if (why)
        *why = std::move(message);
    return false;
}

// The game runs what it reads as console input, a chunk at a time, and takes a chunk that
// starts with qw:// for a link.
std::string CommandsFault(std::string_view commands)
{
    if (commands.empty())
        return "There are no commands to send.";
    // A size of exactly kMaxPipeCommandBytes passes; one byte more is refused rather than sent as
    // two chunks.
    if (commands.size() > kMaxPipeCommandBytes)
        return "The commands are " + std::to_string(commands.size()) + " bytes, more than the " +
               std::to_string(kMaxPipeCommandBytes) + " the game reads at once.";
    if (commands.back() != '\n')
        return "The commands do not end with a line break.";
    // The two-character view holds the NUL itself; a plain "\r\0" literal would end at the NUL and
    // search only for the carriage return.
    if (commands.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
        return "The commands hold a carriage return or a NUL byte.";
    if (commands.size() >= 5 && strncasecmp(commands.data(), "qw://", 5) == 0)
        return "The commands start with qw://, which the game would take for a link.";
    return {};
}

std::string OpenFault(const std::string& path, int error)
{
    switch (error) {
    case ENOENT:
        return path + " does not exist: no game is running.";
    case ENXIO:
        return path + " has no reader: the game that made it is no longer running.";
    case ELOOP:
        return path + " is a symbolic link, which is never followed.";
    default:
        return "Cannot open " + path + ": " + std::strerror(error);
    }
}

// Keeps the permission, setuid, setgid and sticky bits as four octal digits, so a FIFO with mode
// 0010622 shows as 0622.
std::string Octal(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string FileFault(const std::string& path, const struct stat& file, uid_t owner)
{
    if (!S_ISFIFO(file.st_mode))
        return path + " is not a FIFO.";
    if (file.st_uid != owner)
        return path + " belongs to user id " + std::to_string(file.st_uid) + ", not " +
               std::to_string(owner) + ".";
    if (file.st_mode & (S_IWGRP | S_IWOTH))
        return path + " can be written by other users (mode " + Octal(file.st_mode) + ").";
    return {};
}

// Owns one descriptor and closes it when it goes out of scope; a negative value from a failed open
// is never closed, and copying is forbidden so the descriptor is closed once.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string GamePipeLoginName()
{
    const char* login = getlogin();
    return login ? login : "(null)";
}

FifoCommandPipe::FifoCommandPipe(std::string_view directory, uid_t owner)
    : m_path(std::string(directory) + "/ezquake_fifo_" + GamePipeLoginName()), m_owner(owner)
{
}

FifoCommandPipe::FifoCommandPipe() : FifoCommandPipe("/tmp", getuid()) {}

bool FifoCommandPipe::Send(std::string_view commands, std::string* why)
{
    if (std::string fault = CommandsFault(commands); !fault.empty())
        return Fail(why, std::move(fault));

    // Without O_NONBLOCK a FIFO with no reader would block; with it, open() fails with ENXIO.
    // A regular file opens too, but is checked below before anything is written to it.
    const Descriptor pipe(
        ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (pipe.get() < 0)
        return Fail(why, OpenFault(m_path, errno));

    struct stat file {};
    // fstat on the open descriptor, not stat on the path, so a file put in its place after the
    // open cannot pass these checks.
    if (::fstat(pipe.get(), &file) != 0)
        return Fail(why, "Cannot examine " + m_path + ": " + std::strerror(errno));
    if (std::string fault = FileFault(m_path, file, m_owner); !fault.empty())
        return Fail(why, std::move(fault));

    // Up to PIPE_BUF bytes go into a pipe whole or not at all.
    const ssize_t written = WriteWithoutSigpipe(pipe.get(), commands);
    if (written < 0) {
        const int error = errno;
        // With O_NONBLOCK, a pipe with too little room for the whole write fails with EAGAIN
        // instead of waiting.
        if (error == EAGAIN)
            return Fail(why, m_path + " is full: the game is not reading it.");
        if (error == EPIPE)
            return Fail(why, "The game stopped reading " + m_path + ".");
        return Fail(why, "Cannot write " + m_path + ": " + std::strerror(error));
    }
    if (static_cast<std::size_t>(written) != commands.size())
        return Fail(why, "Only " + std::to_string(written) + " of " +
                             std::to_string(commands.size()) + " bytes reached " + m_path + ".");
    return true;
}

ssize_t WriteWithoutSigpipe(int fd, std::string_view bytes)
{
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocks SIGPIPE for this thread only and keeps the old mask; a SIGPIPE already pending is
    // noted so it is not taken away below.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t written;
    do
        written = ::write(fd, bytes.data(), bytes.size());
    while (written < 0 && errno == EINTR);
    const int error = errno;

    // The signal a broken pipe raised is taken from this thread, unless it was already there
    // for someone else.
    if (written < 0 && error == EPIPE && !alreadyPending) {
        // A zero timeout makes sigtimedwait take the pending SIGPIPE, or return at once if there
        // is none.
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    // The mask is restored only after the signal is taken, or it would be delivered as soon as it
    // is unblocked.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace fenmarch
