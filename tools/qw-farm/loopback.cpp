#include "loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>

namespace qwfarm {

void Die(const std::string& message)
{
    std::fprintf(stderr, "fenmarch-qw-farm: %s\n", message.c_str());
    std::exit(1);
}

int LoopbackSocket()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Die(std::string("socket: ") + std::strerror(errno));
    // sin_port stays 0 from the zero initialisation, which makes bind pick a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        Die(std::string("bind: ") + std::strerror(errno));
    return fd;
}

std::uint16_t LocalPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void RaiseDescriptorLimit(int sockets)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Leaves 64 descriptors beyond the sockets: 22 sockets need a soft limit of 86.
    const rlim_t needed = static_cast<rlim_t>(sockets) + 64;
    if (limit.rlim_cur >= needed)
        return;
    limit.rlim_cur = needed;
    if (limit.rlim_max < needed)
        limit.rlim_max = needed;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        Die("cannot open " + std::to_string(sockets) + " sockets: " + std::strerror(errno));
}

void SendTo(int fd, const std::string& bytes, const sockaddr_in& to)
{
    if (ntohl(to.sin_addr.s_addr) >> 24 != 127)
        return;
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

} // namespace qwfarm
