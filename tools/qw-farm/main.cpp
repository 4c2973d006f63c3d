// fenmarch-qw-farm: stand-in QuakeWorld masters, servers and proxies on 127.0.0.1 for the
// server browser's tests, demo and benchmark. Every socket is bound to 127.0.0.1 with a port
// the kernel picks; the farm never sends to any other address than a query came from, and
// that only on loopback.
//
// The options are described in farm_options.h, what servers and proxies say in
// farm_content.h.
//
//   fenmarch-qw-farm [--servers N] [--seed S] [--delay MIN-MAX] [--delays MS,MS,...]
//                    [--silent-percent P] [--lifetime SECONDS]
//                    [--masters M] [--silent-masters K] [--damaged-percent P]
//                    [--retry-percent P] [--old-percent P] [--stray] [--junk-entries]
//                    [--entries-per-datagram N] [--master-flood SECONDS]
//                    [--proxies N] [--proxy-delay MS] [--proxy-reports MIN-MAX]
//                    [--joining-player SECONDS] [--leaving-player SECONDS] [--qtv]
//                    [--ping-jitter MS,MS,...]
//                    [--help] [--version]
//
// Standard output, line-buffered:
//   master 127.0.0.1:PORT                      per master
//   server 127.0.0.1:PORT BEHAVIOUR DELAY_MS   per server, in the masters' order
//   proxy 127.0.0.1:PORT DELAY_MS              per proxy, listed by the masters after the servers
//   stream 127.0.0.1:PORT KIND                 with --qtv, per server with QTV streams
//   relay 127.0.0.1:PORT KIND                  with --qtv, per QTV relay, listed after the proxies
//   full 127.0.0.1:PORT                        with --leaving-player, the full server (its
//                                              "server" line is the last of those)
//   ready
// BEHAVIOUR is one of
//   answers   answers every query after DELAY_MS
//   silent    answers nothing, not even a ping
//   damaged   answers status with a damaged reply, twice
//   retry     ignores its first status query, then answers like "answers"
//   old       ignores the flags of "status N" and answers every status query as plain "status"
// Servers and proxies answer "FF FF FF FF k" with the single byte "l". Each server waits the
// delay of --delays at its place (the first value for the first server line), or else one
// drawn from --delay; with --ping-jitter, its successive pings wait that delay plus each of
// the jitter's values in turn. Proxies answer status, k and "pingstatus" after
// --proxy-delay, and report pings drawn from --proxy-reports for every server (-1 for silent
// ones) and every other proxy. With --joining-player, that many seconds after the start one
// more player named "latecomer" is on every server, even a full one, so a browser can watch
// a scoreboard change. With --leaving-player there is one more server after the others, full
// of players and of spectators (FullServerContent in farm_content.h), that always answers;
// that many seconds after the start one of its players leaves, so a slot is free.
// With --qtv the first servers (as many as there are kinds, see StreamKind in farm_content.h)
// carry QTV streams, listed after the clients when "status N" has flag 32, and answer
// "qtvusers" with their viewers (all but "silent-viewers"); and the masters list one relay of
// each kind of qtv_relay.h, which answers "status" and "k" over UDP and SOURCELIST over TCP on
// the same port.
//
// Standard error: a summary of what the farm holds when it starts ("... N players and M
// spectators ..."); when it ends (SIGTERM, SIGINT or after --lifetime seconds), how late the
// replies of servers and proxies left against their due time:
//   fenmarch-qw-farm: sent N replies; lateness median A ms, 99th percentile B ms, max C ms
// how many "pingstatus" queries reached the proxies and the masters and servers:
//   fenmarch-qw-farm: pingstatus queries: P to proxies, Q elsewhere
// and every N the servers and proxies were asked "status N" with, in increasing order
// ("plain" for a status query without a number, "none" when there was no status query):
//   fenmarch-qw-farm: status flags asked: 55

#include "farm_content.h"
#include "farm_options.h"
#include "loopback.h"
#include "qtv_relay.h"
#include "send_lateness.h"
#include "version.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <utility>
#include <vector>

namespace {

using namespace qwfarm;
using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int)
{
    g_stop = 1;
}

constexpr std::string_view kHeader = "\xFF\xFF\xFF\xFF";
constexpr auto kFloodInterval = std::chrono::milliseconds(100);

struct Server {
    int fd = -1;
    std::uint16_t port = 0;
    Behaviour behaviour = Behaviour::Answers;
    int delayMs = 0;
    bool queried = false;  // for AnswersOnRetry
    std::size_t pings = 0; // asked, for --ping-jitter
    ServerContent content;
    std::vector<std::pair<int, std::string>> replies; // by status flags, made when first asked
    std::string viewers;                              // the answer to "qtvusers", if any
};

struct Proxy {
    int fd = -1;
    std::uint16_t port = 0;
    std::string status;
    std::string pings;
};

enum class Sender : std::uint8_t { Server, Proxy, Master, Relay };
enum class Reply : std::uint8_t { Status, Ping, PingStatus, EmptyList, Viewers };

struct PendingReply {
    Clock::time_point due;
    sockaddr_in to;
    int index;  // of the server, proxy or master
    int detail; // status flags, or empty lists still to send
    Sender from;
    Reply what;
    bool operator>(const PendingReply& other) const { return due > other.due; }
};

const char* BehaviourName(Behaviour behaviour)
{
    switch (behaviour) {
    case Behaviour::Answers:
        return "answers";
    case Behaviour::Silent:
        return "silent";
    case Behaviour::Damaged:
        return "damaged";
    case Behaviour::AnswersOnRetry:
        return "retry";
    case Behaviour::Old:
        return "old";
    }
    return "?";
}

// One 6-byte master list entry: address and port, both big-endian.
void AppendEntry(std::string& out, std::uint32_t address, std::uint16_t port)
{
    const unsigned char bytes[6] = {
        static_cast<unsigned char>(address >> 24), static_cast<unsigned char>(address >> 16),
        static_cast<unsigned char>(address >> 8),  static_cast<unsigned char>(address),
        static_cast<unsigned char>(port >> 8),     static_cast<unsigned char>(port)};
    out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The master's answer, in datagrams of at most `perDatagram` entries. Junk entries are ones
// a browser must drop, and that could not leave the machine if it sent to them anyway.
std::vector<std::string> MasterReply(const std::vector<std::uint16_t>& ports, bool junk,
                                     std::size_t perDatagram)
{
    std::vector<std::pair<std::uint32_t, std::uint16_t>> entries;
    if (junk)
        entries = {{0, 27500}, {0, 0}, {INADDR_LOOPBACK, 0}, {0x7F000002, 0}};
    for (int round = 0; round < (junk ? 2 : 1); ++round)
        for (std::uint16_t port : ports)
            entries.emplace_back(INADDR_LOOPBACK, port);

    std::vector<std::string> datagrams;
    const std::string header = std::string(kHeader) + "d\n";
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

// The N of "status N" as sent; -1 for a plain "status" or one whose N is not a number.
int StatusNumber(std::string_view query)
{
    std::string_view rest = query.substr(kHeader.size() + 6);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    int number = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    return ec != std::errc() || number < 0 ? -1 : number;
}

// The flags of "status N" as this server reads them.
int StatusFlags(std::string_view query)
{
    const int flags = std::max(0, StatusNumber(query)) & (kServerInfo | kPlayers | kSpectators |
                                                          kSpectatorsAsPlayers | kTeams | kStreams);
    return (flags & ~kSpectatorsAsPlayers) == 0 ? kPlainStatus : flags;
}

// "23", "plain, 23" and the like: what a set of StatusNumber()s says.
std::string StatusNumbersText(const std::set<int>& numbers)
{
    std::string text;
    for (const int number : numbers)
        text += (text.empty() ? "" : ", ") + (number < 0 ? "plain" : std::to_string(number));
    return text.empty() ? "none" : text;
}

const std::string& StatusReplyOf(Server& server, int index, int flags)
{
    if (server.behaviour == Behaviour::Old)
        flags = kPlainStatus;
    for (const auto& [asked, reply] : server.replies)
        if (asked == flags)
            return reply;
    std::string reply = StatusReply(server.content, flags);
    if (server.behaviour == Behaviour::Damaged)
        reply = Damage(reply, index);
    return server.replies.emplace_back(flags, std::move(reply)).second;
}

bool IsQuery(std::string_view datagram, std::string_view command)
{
    return datagram.size() >= kHeader.size() + command.size() &&
           datagram.substr(0, kHeader.size()) == kHeader &&
           datagram.substr(kHeader.size(), command.size()) == command;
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
    if (options.help || options.version) {
        std::fputs(options.help ? FarmUsage() : "fenmarch-qw-farm " FENMARCH_VERSION "\n", stdout);
        return 0;
    }
    RaiseDescriptorLimit(options.servers + options.masters + options.proxies + 1);

    // The signals that end the farm arrive only while it waits for sockets, so that one
    // cannot slip in between the check of g_stop and the wait.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    sigset_t ending, whileWaiting;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGINT);
    ::sigprocmask(SIG_BLOCK, &ending, &whileWaiting);
    sigdelset(&whileWaiting, SIGTERM);
    sigdelset(&whileWaiting, SIGINT);

    // Who is silent, damaged, answers only a retry or is old: exact shares, spread by the seed.
    std::vector<int> order(static_cast<std::size_t>(options.servers));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(options.seed);
    std::shuffle(order.begin(), order.end(), random);
    const auto share = [&](int percent) { return (options.servers * percent + 50) / 100; };
    // Where each share ends in the shuffled order; shares rounded up never pass the last server.
    int cut[4] = {};
    const int percents[4] = {options.silentPercent, options.damagedPercent, options.retryPercent,
                             options.oldPercent};
    for (int i = 0, sum = 0; i < 4; ++i)
        cut[i] = std::min(options.servers, sum += share(percents[i]));
    const int silent = cut[0], damaged = cut[1] - cut[0], retry = cut[2] - cut[1],
              old = cut[3] - cut[2];

    std::vector<Server> servers(static_cast<std::size_t>(options.servers));
    int players = 0, spectators = 0;
    std::uniform_int_distribution<int> delay(options.delayMinMs, options.delayMaxMs);
    for (int rank = 0; rank < options.servers; ++rank) {
        const int index = order[static_cast<std::size_t>(rank)];
        Server& server = servers[static_cast<std::size_t>(index)];
        server.behaviour = rank < cut[0]   ? Behaviour::Silent
                           : rank < cut[1] ? Behaviour::Damaged
                           : rank < cut[2] ? Behaviour::AnswersOnRetry
                           : rank < cut[3] ? Behaviour::Old
                                           : Behaviour::Answers;
        server.content = MakeServerContent(options.seed, index);
        server.delayMs = delay(random);
        if (server.behaviour != Behaviour::Silent && server.behaviour != Behaviour::Damaged)
            players += server.content.players;
        if (server.behaviour == Behaviour::Answers || server.behaviour == Behaviour::AnswersOnRetry)
            spectators += server.content.spectators;
    }
    for (std::size_t i = 0; i < options.delaysMs.size(); ++i)
        servers[i].delayMs = options.delaysMs[i];
    const bool fullServer = options.leavingPlayerSeconds > 0;
    if (fullServer) {
        Server& full = servers.emplace_back();
        full.content = FullServerContent();
        full.delayMs = delay(random);
        players += full.content.players;
        spectators += full.content.spectators;
    }

    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0)
        Die(std::string("epoll_create1: ") + std::strerror(errno));
    // Tags: the sender kind above bit 32, its index below.
    auto watch = [epoll](int fd, Sender kind, std::size_t index) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = std::uint64_t(kind) << 32 | index;
        if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) != 0)
            Die(std::string("epoll_ctl: ") + std::strerror(errno));
    };
    std::vector<std::uint16_t> listed; // servers, then proxies
    std::vector<PingTarget> targets;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        servers[i].fd = LoopbackSocket();
        servers[i].port = LocalPort(servers[i].fd);
        watch(servers[i].fd, Sender::Server, i);
        listed.push_back(servers[i].port);
        targets.push_back(
            {{127, 0, 0, 1}, servers[i].port, servers[i].behaviour != Behaviour::Silent});
    }
    std::vector<Proxy> proxies(static_cast<std::size_t>(options.proxies));
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].fd = LoopbackSocket();
        proxies[i].port = LocalPort(proxies[i].fd);
        proxies[i].status = ProxyStatusReply(options.seed, static_cast<int>(i));
        watch(proxies[i].fd, Sender::Proxy, i);
        listed.push_back(proxies[i].port);
        targets.push_back({{127, 0, 0, 1}, proxies[i].port, true});
    }
    for (std::size_t i = 0; i < proxies.size(); ++i)
        proxies[i].pings =
            PingStatusReply(options.seed, static_cast<int>(i), servers.size() + i, targets,
                            options.proxyReportMinMs, options.proxyReportMaxMs);
    std::unique_ptr<QtvRelays> relays;
    if (options.qtv) {
        relays = std::make_unique<QtvRelays>(epoll, std::uint64_t(Sender::Relay) << 32);
        for (const QtvRelays::Relay& relay : relays->relays())
            listed.push_back(relay.port);
        for (std::size_t i = 0; i < std::min(std::size(kStreamKinds), servers.size()); ++i) {
            AddStreams(servers[i].content, kStreamKinds[i], relays->relays().front().port);
            if (servers[i].content.answersViewers)
                servers[i].viewers = QtvUsersReply(servers[i].content);
        }
    }
    std::vector<int> masters;
    for (int m = 0; m < options.masters; ++m) {
        masters.push_back(LoopbackSocket());
        watch(masters.back(), Sender::Master, static_cast<std::size_t>(m));
    }
    const int strayFd = options.stray ? LoopbackSocket() : -1;
    const std::vector<std::string> masterReply = MasterReply(
        listed, options.junkEntries, static_cast<std::size_t>(options.entriesPerDatagram));
    const std::string emptyList = std::string(kHeader) + "d\n";
    const std::string pong = "l";

    std::fprintf(stderr,
                 "fenmarch-qw-farm: %d servers (%d silent, %d damaged, %d answer a retry, %d "
                 "old), %d proxies; %d players and %d spectators on the answering ones (no bots "
                 "or proxy clients; spectators where status lists them)\n",
                 static_cast<int>(servers.size()), silent, damaged, retry, old, options.proxies,
                 players, spectators);
    for (int fd : masters)
        std::printf("master 127.0.0.1:%u\n", LocalPort(fd));
    for (const Server& server : servers)
        std::printf("server 127.0.0.1:%u %s %d\n", server.port, BehaviourName(server.behaviour),
                    server.delayMs);
    for (const Proxy& proxy : proxies)
        std::printf("proxy 127.0.0.1:%u %d\n", proxy.port, options.proxyDelayMs);
    for (std::size_t i = 0; relays && i < std::min(std::size(kStreamKinds), servers.size()); ++i)
        std::printf("stream 127.0.0.1:%u %s\n", servers[i].port, StreamKindName(kStreamKinds[i]));
    for (const QtvRelays::Relay& relay :
         relays ? relays->relays() : std::vector<QtvRelays::Relay>())
        std::printf("relay 127.0.0.1:%u %s\n", relay.port, RelayKindName(relay.kind));
    if (fullServer)
        std::printf("full 127.0.0.1:%u\n", servers.back().port);
    std::printf("ready\n");

    // Wake at the due time itself, not up to the default 50 us after it.
    ::prctl(PR_SET_TIMERSLACK, 1UL);
    std::vector<PendingReply> queue;
    queue.reserve(1 << 16);
    std::priority_queue<PendingReply, std::vector<PendingReply>, std::greater<>> pending(
        std::greater<>(), std::move(queue));
    SendLateness lateness;
    const auto later = [&pending](int delayMs, const sockaddr_in& to, int index, int detail,
                                  Sender from, Reply what) {
        pending.push(
            {Clock::now() + std::chrono::milliseconds(delayMs), to, index, detail, from, what});
    };

    // Sends every reply that is due.
    const auto sendDue = [&] {
        for (Clock::time_point now = Clock::now(); !pending.empty() && pending.top().due <= now;
             now = Clock::now()) {
            const PendingReply reply = pending.top();
            pending.pop();
            const auto index = static_cast<std::size_t>(reply.index);
            if (reply.what == Reply::EmptyList) {
                SendTo(masters[index], emptyList, reply.to);
                if (reply.detail > 1)
                    pending.push({reply.due + kFloodInterval, reply.to, reply.index,
                                  reply.detail - 1, reply.from, reply.what});
                continue;
            }
            lateness.record(now - reply.due);
            const bool fromProxy = reply.from == Sender::Proxy;
            const int fd = fromProxy ? proxies[index].fd : servers[index].fd;
            const std::string& bytes =
                reply.what == Reply::Ping         ? pong
                : reply.what == Reply::PingStatus ? proxies[index].pings
                : reply.what == Reply::Viewers    ? servers[index].viewers
                : fromProxy                       ? proxies[index].status
                            : StatusReplyOf(servers[index], reply.index, reply.detail);
            if (strayFd >= 0)
                SendTo(strayFd, bytes, reply.to);
            SendTo(fd, bytes, reply.to);
            if (!fromProxy && reply.what == Reply::Status &&
                servers[index].behaviour == Behaviour::Damaged)
                SendTo(fd, bytes, reply.to);
        }
    };

    int pingStatusToProxies = 0, pingStatusElsewhere = 0;
    std::set<int> statusNumbers;
    // One query to a master, server or proxy.
    const auto answer = [&](Sender kind, int index, std::string_view datagram,
                            const sockaddr_in& from) {
        const auto at = static_cast<std::size_t>(index);
        if (IsQuery(datagram, "pingstatus"))
            ++(kind == Sender::Proxy ? pingStatusToProxies : pingStatusElsewhere);
        if (kind == Sender::Master) {
            if (!datagram.starts_with("c") || index >= options.masters - options.silentMasters)
                return;
            for (const std::string& reply : masterReply)
                SendTo(masters[at], reply, from);
            if (options.masterFloodSeconds > 0)
                later(static_cast<int>(kFloodInterval.count()), from, index,
                      options.masterFloodSeconds * 10, kind, Reply::EmptyList);
            return;
        }
        const bool ping = IsQuery(datagram, "k");
        const bool status = IsQuery(datagram, "status");
        if (status)
            statusNumbers.insert(StatusNumber(datagram));
        if (kind == Sender::Proxy) {
            const Reply what = ping ? Reply::Ping : status ? Reply::Status : Reply::PingStatus;
            if (ping || status || IsQuery(datagram, "pingstatus"))
                later(options.proxyDelayMs, from, index, 0, kind, what);
            return;
        }
        Server& server = servers[at];
        if (IsQuery(datagram, "qtvusers") && server.behaviour != Behaviour::Silent &&
            !server.viewers.empty())
            later(server.delayMs, from, index, 0, kind, Reply::Viewers);
        if (server.behaviour == Behaviour::Silent || (!ping && !status))
            return;
        if (status && server.behaviour == Behaviour::AnswersOnRetry && !server.queried) {
            server.queried = true;
            return;
        }
        const std::vector<int>& jitter = options.pingJitterMs;
        const int delayMs =
            server.delayMs + (ping && !jitter.empty() ? jitter[server.pings++ % jitter.size()] : 0);
        later(delayMs, from, index, status ? StatusFlags(datagram) : 0, kind,
              ping ? Reply::Ping : Reply::Status);
    };

    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::seconds(options.lifetimeSeconds);
    const Clock::time_point latecomerDue =
        start + std::chrono::seconds(options.joiningPlayerSeconds);
    bool latecomerJoined = options.joiningPlayerSeconds == 0;
    const Clock::time_point leaverDue = start + std::chrono::seconds(options.leavingPlayerSeconds);
    bool playerLeft = !fullServer;
    std::vector<epoll_event> events(1024);
    char buffer[2048];
    while (!g_stop && Clock::now() < end) {
        Clock::time_point wake = end;
        if (!playerLeft)
            wake = std::min(wake, leaverDue);
        if (!pending.empty())
            wake = std::min(wake, pending.top().due);
        if (relays)
            wake = std::min(wake, relays->nextDue());
        const auto wait = std::max(Clock::duration::zero(), wake - Clock::now());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>((wait - seconds).count())};
        int ready = ::epoll_pwait2(epoll, events.data(), static_cast<int>(events.size()), &timeout,
                                   &whileWaiting);
        if (ready < 0 && errno == ENOSYS) // kernels before 5.11: whole milliseconds, rounded up
            ready = ::epoll_pwait(
                epoll, events.data(), static_cast<int>(events.size()),
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()),
                &whileWaiting);
        if (ready < 0 && errno != EINTR)
            Die(std::string("epoll_pwait2: ") + std::strerror(errno));
        if (!latecomerJoined && Clock::now() >= latecomerDue) {
            latecomerJoined = true;
            for (Server& server : servers) {
                AddLatecomer(server.content);
                server.replies.clear(); // made again, with the latecomer, when next asked
            }
        }
        if (!playerLeft && Clock::now() >= leaverDue) {
            playerLeft = true;
            RemoveLastPlayer(servers.back().content);
            servers.back().replies.clear();
        }
        for (int e = 0; e < ready; ++e) {
            const std::uint64_t tag = events[static_cast<std::size_t>(e)].data.u64;
            const auto kind = static_cast<Sender>(tag >> 32);
            const auto index = static_cast<std::size_t>(tag & 0xFFFFFFFF);
            if (kind == Sender::Relay) {
                relays->handle(static_cast<std::uint32_t>(index),
                               events[static_cast<std::size_t>(e)].events);
                continue;
            }
            const int fd = kind == Sender::Server  ? servers[index].fd
                           : kind == Sender::Proxy ? proxies[index].fd
                                                   : masters[index];
            for (;;) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t size = ::recvfrom(fd, buffer, sizeof buffer, 0,
                                                reinterpret_cast<sockaddr*>(&from), &length);
                if (size < 0)
                    break;
                answer(kind, static_cast<int>(index),
                       std::string_view(buffer, static_cast<std::size_t>(size)), from);
            }
            sendDue(); // between sockets too, so that a burst of queries delays no reply
        }
        sendDue();
        if (relays)
            relays->sendDue(Clock::now());
    }
    std::fprintf(stderr, "fenmarch-qw-farm: %s\n", lateness.summary().c_str());
    std::fprintf(stderr, "fenmarch-qw-farm: pingstatus queries: %d to proxies, %d elsewhere\n",
                 pingStatusToProxies, pingStatusElsewhere);
    std::fprintf(stderr, "fenmarch-qw-farm: status flags asked: %s\n",
                 StatusNumbersText(statusNumbers).c_str());
    return 0;
}
