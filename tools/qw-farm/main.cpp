// fenmarch-qw-farm: stand-in QuakeWorld masters and servers on 127.0.0.1 for the server
// browser's tests, demo and benchmark. Every socket is bound to 127.0.0.1 with a port the
// kernel picks; the farm never sends to any other address than a query came from, and that
// only on loopback.
//
//   fenmarch-qw-farm [--servers N] [--seed S] [--delay MIN-MAX] [--silent-percent P]
//                    [--lifetime SECONDS]
//                    [--masters M] [--silent-masters K] [--damaged-percent P]
//                    [--retry-percent P] [--stray] [--junk-entries] [--letter-spectators]
//                    [--entries-per-datagram N]
//
// Prints "master 127.0.0.1:PORT" per master, "server 127.0.0.1:PORT" per server, then "ready",
// line-buffered on standard output, and a summary of what it holds on standard error. Ends on
// SIGTERM or SIGINT, or after --lifetime seconds.

#include "farm_content.h"
#include "farm_options.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <numeric>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace qwfarm;
using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

[[noreturn]] void Die(const std::string& message)
{
    std::fprintf(stderr, "fenmarch-qw-farm: %s\n", message.c_str());
    std::exit(1);
}

int LoopbackSocket()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Die(std::string("socket: ") + std::strerror(errno));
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

// Room for every socket, raising the hard limit too where that is allowed (as root).
void RaiseDescriptorLimit(int sockets)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t needed = static_cast<rlim_t>(sockets) + 64;
    if (limit.rlim_cur >= needed)
        return;
    limit.rlim_cur = needed;
    if (limit.rlim_max < needed)
        limit.rlim_max = needed;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        Die("cannot open " + std::to_string(sockets) + " sockets: " + std::strerror(errno));
}

struct Server {
    int fd = -1;
    std::uint16_t port = 0;
    Behaviour behaviour = Behaviour::Answers;
    int delayMs = 0;
    bool queried = false; // for AnswersOnRetry
    std::string reply;
};

struct PendingReply {
    Clock::time_point due;
    int server;
    sockaddr_in to;
    bool operator>(const PendingReply& other) const { return due > other.due; }
};

// One 6-byte master list entry: address and port, both big-endian.
void AppendEntry(std::string& out, std::uint32_t address, std::uint16_t port)
{
    const unsigned char bytes[6] = {
        static_cast<unsigned char>(address >> 24), static_cast<unsigned char>(address >> 16),
        static_cast<unsigned char>(address >> 8),  static_cast<unsigned char>(address),
        static_cast<unsigned char>(port >> 8),     static_cast<unsigned char>(port)};
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The master's answer, in datagrams of at most `perDatagram` entries.
std::vector<std::string> MasterReply(const std::vector<Server>& servers, bool junk,
                                     std::size_t perDatagram)
{
    std::vector<std::pair<std::uint32_t, std::uint16_t>> entries;
    if (junk)
        entries = {{0, 27500}, {0xFFFFFFFF, 27500}, {0xE0000001, 27500}, {INADDR_LOOPBACK, 0}};
    for (int round = 0; round < (junk ? 2 : 1); ++round)
        for (const Server& server : servers)
            entries.emplace_back(INADDR_LOOPBACK, server.port);

    std::vector<std::string> datagrams;
    const std::string header = "\xFF\xFF\xFF\xFF"
                               "d\n";
    for (std::size_t i = 0; i < entries.size(); i += perDatagram) {
        std::string datagram = header;
        for (std::size_t j = i; j < std::min(entries.size(), i + perDatagram); ++j)
            AppendEntry(datagram, entries[j].first, entries[j].second);
        datagrams.push_back(std::move(datagram));
    }
    if (datagrams.empty())
        datagrams.push_back(header);
    return datagrams;
}

void SendTo(int fd, const std::string& bytes, const sockaddr_in& to)
{
    // Loopback only: a query from anywhere else is never answered.
    if (ntohl(to.sin_addr.s_addr) >> 24 != 127)
        return;
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

bool IsStatusQuery(std::string_view datagram)
{
    return datagram.starts_with("\xFF\xFF\xFF\xFF"
                                "status");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    const std::optional<FarmOptions> parsed =
        ParseFarmOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!parsed) {
        std::fprintf(stderr, "fenmarch-qw-farm: %s\n", error.c_str());
        return 2;
    }
    const FarmOptions& options = *parsed;
    RaiseDescriptorLimit(options.servers + options.masters + 1);

    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    // Who is silent, damaged or answers only a retry: exact shares, spread by the seed.
    std::vector<int> order(static_cast<std::size_t>(options.servers));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(options.seed);
    std::shuffle(order.begin(), order.end(), random);
    const auto share = [&](int percent) { return (options.servers * percent + 50) / 100; };
    const int silent = share(options.silentPercent);
    const int damaged = share(options.damagedPercent);
    const int retry = share(options.retryPercent);

    std::vector<Server> servers(static_cast<std::size_t>(options.servers));
    int players = 0, spectators = 0;
    std::uniform_int_distribution<int> delay(options.delayMinMs, options.delayMaxMs);
    for (int rank = 0; rank < options.servers; ++rank) {
        const int index = order[static_cast<std::size_t>(rank)];
        Server& server = servers[static_cast<std::size_t>(index)];
        server.behaviour = rank < silent                     ? Behaviour::Silent
                           : rank < silent + damaged         ? Behaviour::Damaged
                           : rank < silent + damaged + retry ? Behaviour::AnswersOnRetry
                                                             : Behaviour::Answers;
        ServerContent content = MakeServerContent(options.seed, index, options.letterSpectators);
        server.reply = server.behaviour == Behaviour::Damaged ? Damage(content.reply, index)
                                                              : std::move(content.reply);
        server.delayMs = delay(random);
        if (server.behaviour == Behaviour::Answers ||
            server.behaviour == Behaviour::AnswersOnRetry) {
            players += content.players;
            spectators += content.spectators;
        }
    }

    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0)
        Die(std::string("epoll_create1: ") + std::strerror(errno));
    auto watch = [epoll](int fd, std::uint64_t tag) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = tag;
        if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0)
            Die(std::string("epoll_ctl: ") + std::strerror(errno));
    };
    // Tags: servers by index, masters from 1 << 32 on.
    constexpr std::uint64_t kMasterTag = 1ull << 32;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        servers[i].fd = LoopbackSocket();
        servers[i].port = LocalPort(servers[i].fd);
        watch(servers[i].fd, i);
    }
    std::vector<int> masters;
    for (int m = 0; m < options.masters; ++m) {
        masters.push_back(LoopbackSocket());
        watch(masters.back(), kMasterTag + static_cast<std::uint64_t>(m));
    }
    const int strayFd = options.stray ? LoopbackSocket() : -1;
    const std::vector<std::string> masterReply = MasterReply(
        servers, options.junkEntries, static_cast<std::size_t>(options.entriesPerDatagram));

    std::fprintf(stderr,
                 "fenmarch-qw-farm: %d servers (%d silent, %d damaged, %d answer a retry), "
                 "%d players and %d spectators on the answering ones\n",
                 options.servers, silent, damaged, retry, players, spectators);
    for (int fd : masters)
        std::printf("master 127.0.0.1:%u\n", LocalPort(fd));
    for (const Server& server : servers)
        std::printf("server 127.0.0.1:%u\n", server.port);
    std::printf("ready\n");

    std::priority_queue<PendingReply, std::vector<PendingReply>, std::greater<>> pending;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(options.lifetimeSeconds);
    std::vector<epoll_event> events(256);
    char buffer[2048];
    while (!g_stop && Clock::now() < end) {
        Clock::time_point wake = end;
        if (!pending.empty())
            wake = std::min(wake, pending.top().due);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
        const int ready = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()),
                                       static_cast<int>(std::max<long long>(0, wait.count())));
        if (ready < 0 && errno != EINTR)
            Die(std::string("epoll_wait: ") + std::strerror(errno));
        for (int e = 0; e < ready; ++e) {
            const std::uint64_t tag = events[static_cast<std::size_t>(e)].data.u64;
            const bool isMaster = tag >= kMasterTag;
            const int fd = isMaster ? masters[tag - kMasterTag] : servers[tag].fd;
            for (;;) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t size = ::recvfrom(fd, buffer, sizeof buffer, 0,
                                                reinterpret_cast<sockaddr*>(&from), &length);
                if (size < 0)
                    break;
                const std::string_view datagram(buffer, static_cast<std::size_t>(size));
                if (isMaster) {
                    const int master = static_cast<int>(tag - kMasterTag);
                    if (datagram.starts_with("c") &&
                        master < options.masters - options.silentMasters)
                        for (const std::string& reply : masterReply)
                            SendTo(fd, reply, from);
                    continue;
                }
                Server& server = servers[tag];
                if (!IsStatusQuery(datagram) || server.behaviour == Behaviour::Silent)
                    continue;
                if (server.behaviour == Behaviour::AnswersOnRetry && !server.queried) {
                    server.queried = true;
                    continue;
                }
                pending.push({Clock::now() + std::chrono::milliseconds(server.delayMs),
                              static_cast<int>(tag), from});
            }
        }
        const Clock::time_point now = Clock::now();
        while (!pending.empty() && pending.top().due <= now) {
            const PendingReply reply = pending.top();
            pending.pop();
            const Server& server = servers[static_cast<std::size_t>(reply.server)];
            if (strayFd >= 0)
                SendTo(strayFd, server.reply, reply.to);
            SendTo(server.fd, server.reply, reply.to);
            if (server.behaviour == Behaviour::Damaged)
                SendTo(server.fd, server.reply, reply.to);
        }
    }
    return 0;
}
