#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qwfarm {

enum class Behaviour { Answers, Silent, Damaged, AnswersOnRetry, Old };

// The flags of "status N" that change a reply here. 64 (login) and 128 (bot field) add
// nothing: the stand-ins have no logins or bot fields.
enum StatusFlag {
    kServerInfo = 1,
    kPlayers = 2,
    kSpectators = 4,
    kSpectatorsAsPlayers = 8,
    kTeams = 16,
    kStreams = 32,                         // the QTV stream lines, after the clients
    kPlainStatus = kServerInfo | kPlayers, // what "status" and "status 0" ask
};

struct Client {
    enum class Kind { Player, Spectator, Bot };
    Kind kind = Kind::Player;
    int userId = 0;
    int frags = 0;
    int minutes = 0;
    int ping = 0;
    std::string name; // in the game's 8-bit character set
    std::string skin;
    int topColor = 0;
    int bottomColor = 0;
    std::string team;
};

// A QTV stream that carries a stand-in's game.
struct Stream {
    int id = 1;
    std::string title;   // in the game's 8-bit character set
    std::string address; // "<streamid>@host:port", empty, or junk a server might send
    int viewers = 0;
    std::vector<std::string> viewerNames;
};

// What one stand-in server holds.
struct ServerContent {
    std::string serverInfo; // "\key\value..." without a line break
    std::vector<Client> clients;
    int players = 0; // real ones, without the bot
    int spectators = 0;
    std::vector<Stream> streams;
    bool answersViewers = true; // answers "qtvusers"
};

// Stand-in servers with QTV streams:
//   watched         two streams with addresses, one with three viewers (names plain and
//                   coloured), one with none
//   no-address      one stream the relay gave no address, two viewers
//   silent-viewers  one stream with an address and a viewer; never answers "qtvusers"
//   many            ten streams, some with addresses that are not "<digits>@host:port",
//                   a title with quotes, control and high bytes, and 70 viewers on the first
enum class StreamKind { Watched, NoAddress, SilentViewers, Many };
inline constexpr StreamKind kStreamKinds[] = {StreamKind::Watched, StreamKind::NoAddress,
                                              StreamKind::SilentViewers, StreamKind::Many};
const char* StreamKindName(StreamKind kind);

// Gives `content` the streams of `kind`, their addresses on 127.0.0.1:`relayPort`.
void AddStreams(ServerContent& content, StreamKind kind, std::uint16_t relayPort);

// The content of server `index`, drawn from `seed` alone, so that the same seed gives the
// same farm whatever the other options. Three kinds: plain qw servers; ktx servers with a
// match status, a mode or ktxmode key on some (on the others the mode shows only in
// maxclients and teamplay) and on some a "[ServeMe]" bot, which servers list like a
// spectator; and fortress servers.
ServerContent MakeServerContent(unsigned seed, int index);

// One more player on the server: "latecomer", with the next user id.
void AddLatecomer(ServerContent& content);

// A full duel server, "Heronry Full House" on dm6: players "reed" and "hoern" at maxclients 2,
// spectators "egret" and "[ServeMe]" (a bot) at maxspectators 2.
ServerContent FullServerContent();
// The last player listed leaves the server.
void RemoveLastPlayer(ServerContent& content);

// The reply to "status flags" (0 meaning kPlainStatus), header included, ended by a zero byte
// as current servers do; with kStreams the stream lines follow the clients (a reply to
// "status 32" holds them alone). Spectators and the bot are listed only with kSpectators: with
// -9999 frags, the ping negated and a "\s\" name prefix, or, with kSpectatorsAsPlayers as well,
// with frags "S", the ping as it is and no prefix. The team field only with kTeams.
std::string StatusReply(const ServerContent& content, int flags);

// The reply to "qtvusers": a line "qtvusers id "name"..." per stream, header included.
std::string QtvUsersReply(const ServerContent& content);

// The status reply of proxy `index`, drawn from `seed` alone: the proxy's serverinfo and a
// few clients passing through it (ping 666, frags 0), whatever the flags.
std::string ProxyStatusReply(unsigned seed, int index);

// One stand-in a proxy reports a ping for.
struct PingTarget {
    unsigned char address[4]; // as on the wire
    unsigned short port;
    bool reachable;
};

// The reply of proxy `proxy` to "pingstatus": an entry for every target but the proxy itself
// (`self` in `targets`), each the address, the port little-endian and the ping in ms as a
// little-endian signed 16-bit number, -1 for one that never answers. The pings are drawn
// from `minMs` to `maxMs` per proxy and target, from `seed` alone.
std::string PingStatusReply(unsigned seed, int proxy, std::size_t self,
                            const std::vector<PingTarget>& targets, int minMs, int maxMs);

// `reply` damaged in one of several ways chosen by `index`: cut short, a wrong header, zero
// bytes inside, oversized, garbled client lines, or nothing but the header.
std::string Damage(const std::string& reply, int index);

} // namespace qwfarm
