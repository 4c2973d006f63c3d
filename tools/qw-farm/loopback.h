#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <string>

namespace qwfarm {

// Prints "fenmarch-qw-farm: message" on standard error and ends the program.
[[noreturn]] void Die(const std::string& message);

// A non-blocking UDP socket bound to 127.0.0.1 on a port the kernel picks.
int LoopbackSocket();

std::uint16_t LocalPort(int fd);

// Room for `sockets` descriptors, raising the hard limit too where that is allowed (as root).
void RaiseDescriptorLimit(int sockets);

// Sends `bytes` from `fd` to `to`, which must be on 127.0.0.0/8: anything else is dropped.
void SendTo(int fd, const std::string& bytes, const sockaddr_in& to);

} // namespace qwfarm
