/*
 * Runs one TCP-and-UDP relay per RelayKind on loopback, all driven by the caller's epoll loop.
 * Every registered socket carries `tag | n` as its event data, and handle() uses n to route the
 * event: below kConnectionBase to a relay's UDP socket or listener, at or above it to a connection
 * slot. A TCP connection goes from accept() to read() and, once an empty line arrives, to
 * answer(), which queues bytes for flush(). Slow and trickle replies come later, through nextDue()
 * and sendDue(). A slot is freed by close() and reused by the next accept.
 */
#include "qtv_relay.h"

#include "loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qwfarm {

namespace {

// Each relay's index in m_relays is its position here, so index 3 (Slow) uses n = 6 for UDP and n
// = 7 for its listener.
constexpr RelayKind kKinds[] = {RelayKind::Listed, RelayKind::None,    RelayKind::Password,
                                RelayKind::Slow,   RelayKind::Trickle, RelayKind::Closes,
                                RelayKind::Junk};
// Connection n of the event data is kConnectionBase + its slot; relays use 2 * index and
// 2 * index + 1 below that.
constexpr std::uint32_t kConnectionBase = 1u << 16;
// Bytes of a request kept beyond this are dropped, but the socket is still drained.
constexpr std::size_t kMaxRequest = 4096;
constexpr auto kSlowDelay = std::chrono::seconds(4);
constexpr auto kTrickleInterval = std::chrono::milliseconds(200);
constexpr std::size_t kEndlessLine = 100 * 1024;

constexpr std::string_view kHeader = "QTVSV 1.3\n";
// Fields padded as today's relay pads them; a title may hold ": " itself.
constexpr std::string_view kSources =
    "ASOURCE: 1:  tcp:127.0.0.1:27500: Heronry Final: reed vs heron\n"
    "ASOURCE: 12:     tcp:127.0.0.1:27501:      Saltmarsh Practice\n"
    "ASOURCE: 3: file:cup-final.mvd: Lowfield Cup\n";

std::string StatusReply(RelayKind kind)
{
    // The NUL is appended as a char below because `+=` of a char keeps it in the string, while a
    // literal would end at it.
    std::string out = "\xFF\xFF\xFF\xFFn\\*version\\QTVGO 1.15\\maxclients\\100\\hostname\\";
    out += "Reedbed QTV (";
    out += RelayKindName(kind);
    out += ")\n";
    out += '\0';
    return out;
}

std::string Junk()
{
    std::string out(kHeader);
    out += "\x01\x02\xFF not a header line\n";
    out += "ASOURCE: x: tcp:127.0.0.1:1: a word for an id\n";
    out += "ASOURCE: 1\n";
    out += "ASOURCE: 1234567890: tcp:127.0.0.1:1: ten digits\n";
    // The explicit length of 33 keeps the embedded zero byte; built from the pointer alone, the
    // view would stop at it.
    out += std::string_view("ASOURCE: 4: tcp:\0:1: a zero byte\n", 33);
    out += "QTV_EZQUAKE_EXT: 15\n";
    out += "ASOURCE: 5: tcp:127.0.0.1:27500: Junk \"quoted\" \x01\xE8\n";
    // Without a line break, these 100 KiB never complete a line.
    return out + std::string(kEndlessLine, 'x');
}

int TcpListener(std::uint16_t* port)
{
    // sin_port stays zero, so bind lets the kernel choose a free port, which is then stored
    // through `port`.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0)
        Die(std::string("relay socket: ") + std::strerror(errno));
    *port = LocalPort(fd);
    return fd;
}

// A UDP socket on 127.0.0.1:`port`, or -1 when that port is taken.
int UdpSocketAt(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

// Returns "?" for a value outside the enum.
const char* RelayKindName(RelayKind kind)
{
    switch (kind) {
    case RelayKind::Listed:
        return "listed";
    case RelayKind::None:
        return "none";
    case RelayKind::Password:
        return "password";
    case RelayKind::Slow:
        return "slow";
    case RelayKind::Trickle:
        return "trickle";
    case RelayKind::Closes:
        return "closes";
    case RelayKind::Junk:
        return "junk";
    }
    return "?";
}

QtvRelays::QtvRelays(int epoll, std::uint64_t tag) : m_epoll(epoll), m_tag(tag)
{
    for (RelayKind kind : kKinds) {
        Relay relay{kind};
        // The kernel picks a free TCP port; the same UDP port is almost always free too.
        for (int attempt = 0; relay.udp < 0; ++attempt) {
            if (attempt == 50)
                Die("no port free for both UDP and TCP");
            if (relay.listener >= 0)
                ::close(relay.listener);
            relay.listener = TcpListener(&relay.port);
            relay.udp = UdpSocketAt(relay.port);
        }
        // Taken before push_back, so the first relay gets n = 0 and 1, the second 2 and 3.
        const auto n = static_cast<std::uint32_t>(2 * m_relays.size());
        watch(relay.udp, n, EPOLLIN);
        watch(relay.listener, n + 1, EPOLLIN);
        m_relays.push_back(relay);
    }
}

void QtvRelays::watch(int fd, std::uint32_t n, std::uint32_t events, bool change)
{
    epoll_event event{};
    event.events = events;
    // The tag's low 32 bits must be clear, or n would merge into them.
    event.data.u64 = m_tag | n;
    if (::epoll_ctl(m_epoll, change ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0)
        Die(std::string("epoll_ctl: ") + std::strerror(errno));
}

void QtvRelays::handle(std::uint32_t n, std::uint32_t events)
{
    // Relay sockets use even n for UDP and odd n for the listener, so n = 7 means relay 3's
    // listener.
    if (n < kConnectionBase) {
        const std::size_t index = n / 2;
        if (n % 2 == 0)
            answerDatagrams(m_relays[index]);
        else
            accept(index);
        return;
    }
    // For example, n = 65538 is slot 2.
    Connection& connection = m_connections[n - kConnectionBase];
    // read() runs first and may close the connection, hence the fd check again before flush().
    if (connection.fd >= 0 && (events & (EPOLLIN | EPOLLHUP | EPOLLERR)))
        read(connection);
    if (connection.fd >= 0 && (events & EPOLLOUT))
        flush(connection);
}

void QtvRelays::answerDatagrams(const Relay& relay)
{
    char buffer[2048];
    // Drains every queued datagram, stopping when recvfrom fails, for example once the socket
    // would block; datagrams without either prefix get no reply.
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size = ::recvfrom(relay.udp, buffer, sizeof buffer, 0,
                                        reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0)
            return;
        const std::string_view datagram(buffer, static_cast<std::size_t>(size));
        if (datagram.starts_with("\xFF\xFF\xFF\xFFstatus"))
            SendTo(relay.udp, StatusReply(relay.kind), from);
        else if (datagram.starts_with("\xFF\xFF\xFF\xFFk"))
            SendTo(relay.udp, "l", from);
    }
}

void QtvRelays::accept(std::size_t relay)
{
    for (;;) {
        const int fd =
            ::accept4(m_relays[relay].listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        std::size_t slot = 0;
        // Takes the first free slot (fd -1), growing the vector only when all slots are in use.
        while (slot < m_connections.size() && m_connections[slot].fd >= 0)
            ++slot;
        if (slot == m_connections.size())
            m_connections.emplace_back();
        m_connections[slot] = Connection{};
        m_connections[slot].fd = fd;
        m_connections[slot].relay = relay;
        watch(fd, kConnectionBase + static_cast<std::uint32_t>(slot), EPOLLIN);
    }
}

void QtvRelays::read(Connection& connection)
{
    char buffer[4096];
    for (;;) {
        const ssize_t size = ::recv(connection.fd, buffer, sizeof buffer, 0);
        // A zero-byte recv (peer closed) or a real error ends the connection; EAGAIN just means
        // drained.
        if (size == 0 || (size < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            close(connection);
            return;
        }
        if (size < 0)
            break;
        if (connection.received.size() < kMaxRequest)
            connection.received.append(buffer, static_cast<std::size_t>(size));
    }
    // A request ends at an empty line; `answered` keeps later input from triggering a second
    // reply.
    if (!connection.answered && connection.received.find("\n\n") != std::string::npos) {
        connection.answered = true;
        answer(connection);
    }
}

void QtvRelays::answer(Connection& connection)
{
    const std::string whole = std::string(kHeader) + std::string(kSources) + "\n";
    switch (m_relays[connection.relay].kind) {
    case RelayKind::Listed:
        connection.out = whole;
        connection.closeWhenSent = true;
        break;
    case RelayKind::None:
        connection.out = std::string(kHeader) + "PERROR: No sources currently available\n\n";
        connection.closeWhenSent = true;
        break;
    case RelayKind::Password:
        connection.out = std::string(kHeader) + "PERROR: authentication failure\n\n";
        connection.closeWhenSent = true;
        break;
    case RelayKind::Slow:
        connection.due = Clock::now() + kSlowDelay;
        // Nothing is queued yet; sendDue() adds the full list once `due` passes, 4 s from now.
        return;
    case RelayKind::Trickle:
        connection.out = std::string(kHeader);
        connection.due = Clock::now() + kTrickleInterval;
        break;
    case RelayKind::Closes:
        connection.out =
            std::string(kHeader) + "ASOURCE: 1: tcp:127.0.0.1:27500: Early\nASOURCE: 2: tcp:127.0";
        connection.closeWhenSent = true;
        break;
    case RelayKind::Junk:
        connection.out = Junk();
        // Junk never sets closeWhenSent, so the connection stays open after the endless line.
        break;
    }
    flush(connection);
}

QtvRelays::Clock::time_point QtvRelays::nextDue() const
{
    Clock::time_point next = Clock::time_point::max();
    for (const Connection& connection : m_connections)
        if (connection.fd >= 0 && connection.due < next)
            next = connection.due;
    return next;
}

void QtvRelays::sendDue(Clock::time_point now)
{
    for (Connection& connection : m_connections) {
        // Only Slow and Trickle connections get a finite `due`; all others keep max() and are
        // skipped.
        if (connection.fd < 0 || connection.due > now)
            continue;
        if (m_relays[connection.relay].kind == RelayKind::Slow) {
            // A max() due time keeps the slow reply from being sent twice.
            connection.due = Clock::time_point::max();
            connection.out += std::string(kHeader) + std::string(kSources) + "\n";
            connection.closeWhenSent = true;
        } else {
            // Advancing from the previous due time, not from now, keeps lines on a 200 ms grid;
            // one line goes out per call even when more are overdue.
            connection.due += kTrickleInterval;
            ++connection.trickled;
            connection.out += "ASOURCE: " + std::to_string(connection.trickled) +
                              ": tcp:127.0.0.1:27500: Trickle " +
                              std::to_string(connection.trickled) + "\n";
        }
        flush(connection);
    }
}

void QtvRelays::flush(Connection& connection)
{
    while (!connection.out.empty()) {
        const ssize_t sent =
            ::send(connection.fd, connection.out.data(), connection.out.size(), MSG_NOSIGNAL);
        // A partial send leaves the rest in `out` for the next EPOLLOUT.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent < 0) {
            close(connection);
            return;
        }
        connection.out.erase(0, static_cast<std::size_t>(sent));
    }
    // The slot index comes back from the element's address, which holds because the connection
    // lives in m_connections.
    const auto n = kConnectionBase + static_cast<std::uint32_t>(&connection - m_connections.data());
    // EPOLLOUT is watched only while bytes remain; left on, an idle writable socket would wake the
    // loop over and over.
    if (!connection.out.empty())
        watch(connection.fd, n, EPOLLIN | EPOLLOUT, true);
    else if (connection.closeWhenSent)
        close(connection);
    else
        watch(connection.fd, n, EPOLLIN, true);
}

void QtvRelays::close(Connection& connection)
{
    ::close(connection.fd);
    // Resetting the whole struct sets fd to -1, marking the slot free, and clears the previous
    // client's buffers and timers.
    connection = Connection{};
}

} // namespace qwfarm
