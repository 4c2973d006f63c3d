#include "platform/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fenmarch {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool ReadFileHead(const std::string& path, std::size_t maxBytes, std::string* bytes,
                  std::string* error)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return Fail(error, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return Fail(error, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Fail(error, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file");

    // Sized by the file, so a large limit costs nothing for a small file; grows only if the
    // file grows while it is read.
    std::string buffer(std::min(maxBytes, static_cast<std::size_t>(info.st_size) + 1), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        if (filled == buffer.size())
            buffer.resize(std::min(maxBytes, buffer.size() * 2));
        const ssize_t got = ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(error, std::strerror(errno));
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    buffer.resize(filled);
    if (bytes)
        *bytes = std::move(buffer);
    return true;
}

} // namespace fenmarch
