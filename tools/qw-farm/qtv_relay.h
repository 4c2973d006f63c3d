#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qwfarm {

// Stand-in QTV relays:
//   listed    lists three sources, one with a title holding ": ", then the empty line, and
//             closes
//   none      "PERROR: No sources currently available"
//   password  "PERROR: authentication failure", as a relay that wants a password
//   slow      answers like "listed", but only 4 s after the question
//   trickle   the header and then one more source every 200 ms, never ending its list
//   closes    the header, one source and half a line, then closes
//   junk      junk lines and one good source, then an endless line (100 KiB without a line
//             break), and keeps the connection open
enum class RelayKind { Listed, None, Password, Slow, Trickle, Closes, Junk };
const char* RelayKindName(RelayKind kind);

// One stand-in relay of each kind on 127.0.0.1, each on one port number for UDP and TCP, as a
// relay listens: UDP "status" gets a serverinfo with a QTVGO version and "k" gets "l"; TCP
// gets the answer of its kind to "QTV ... SOURCELIST" (anything ended by an empty line).
// Every socket is non-blocking and waits in the farm's epoll loop.
class QtvRelays {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the relays; their sockets join `epoll` with the event data `tag | n`, where n
    // stays below 2^32.
    QtvRelays(int epoll, std::uint64_t tag);
    QtvRelays(const QtvRelays&) = delete;
    QtvRelays& operator=(const QtvRelays&) = delete;

    struct Relay {
        RelayKind kind;
        std::uint16_t port = 0;
        int udp = -1;
        int listener = -1;
    };
    const std::vector<Relay>& relays() const { return m_relays; }

    // Handles the epoll events of the socket whose event data was `tag | n`.
    void handle(std::uint32_t n, std::uint32_t events);
    // When a slow answer or a trickled line is due next; Clock::time_point::max() if never.
    Clock::time_point nextDue() const;
    // Sends what is due by `now`.
    void sendDue(Clock::time_point now);

private:
    struct Connection {
        int fd = -1; // -1: a free slot
        std::size_t relay = 0;
        std::string received;
        bool answered = false;
        std::string out; // still to send
        bool closeWhenSent = false;
        Clock::time_point due = Clock::time_point::max(); // of the next delayed step
        int trickled = 0;
    };

    void accept(std::size_t relay);
    void answerDatagrams(const Relay& relay);
    void read(Connection& connection);
    void answer(Connection& connection);
    void flush(Connection& connection);
    void close(Connection& connection);
    void watch(int fd, std::uint32_t n, std::uint32_t events, bool change = false);

    int m_epoll;
    std::uint64_t m_tag;
    std::vector<Relay> m_relays;
    std::vector<Connection> m_connections;
};

} // namespace qwfarm
