#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "servers/server_country.h"

#include <utility>

namespace fenmarch {

// One client line of a server's status reply. Texts are readable; the name's bytes are kept
// too, for drawing the game's coloured characters.
struct PlayerInfo {
    QString name;       // readable, without the "\s\" that marks a spectator
    QByteArray rawName; // the name's bytes as the server sent them, without that prefix
    int frags = 0;      // 0 for spectators
    int time = 0;       // minutes on the server
    int ping = 0;
    QString team; // empty when the server does not give one
    QString skin;
    int topColor = 0;
    int bottomColor = 0;
    bool spectator = false;
    // The client named "[ServeMe]" that servers run to manage matches: neither a player nor
    // a spectator.
    bool bot = false;
};

// A viewer of a QTV stream, from the server's `qtvusers` answer.
struct QtvViewer {
    QString name;       // readable
    QByteArray rawName; // as the server sent it, for the game's coloured characters
    friend bool operator==(const QtvViewer&, const QtvViewer&) = default;
};

// A QTV stream that carries a server's game, from its status reply.
struct QtvStream {
    int id = 0;          // the server's number for the stream, which its qtvusers lines give too
    QString title;       // readable
    QByteArray rawTitle; // as the server sent it
    // "<streamid>@<host>:<port>" as QtvTarget::parse() reads it, so a checked qtvplay target;
    // empty when the relay gave none or the server's text is not one.
    QString address;
    int viewers = 0;             // as the status reply counts them
    QList<QtvViewer> viewerList; // from qtvusers, when it answered
    friend bool operator==(const QtvStream&, const QtvStream&) = default;
};

enum class ServerStatus {
    Waiting,    // listed, no answer yet
    Up,         // answered its status query
    Timeout,    // no answer after the retry; `problem` says so
    Unresolved, // a server given by name whose name could not be resolved; `problem` says why
};

// What one refresh learned about one server.
struct ServerInfo {
    // "a.b.c.d:port": the server's identity in a refresh; empty when Unresolved.
    QString address;
    // The endpoint as it was asked for ("host:port"), empty for masters' lists.
    QString queriedAs;
    ServerStatus status = ServerStatus::Waiting;
    // Round trip in ms, -1 until answered. Never less than the true round trip: when a reply
    // cannot be matched to one of the two status queries, pings measure it again.
    int ping = -1;
    QString problem;    // why a Timeout or Unresolved server has no status, readable
    QString name;       // "hostname", readable
    QByteArray rawName; // "hostname" as the server sent it
    QString map;
    // Counted over every client line, even those past the ones kept in playerList; bots and
    // a proxy's clients are neither players nor spectators.
    int players = 0;
    int spectators = 0;
    int bots = 0;          // "[ServeMe]" clients, which take a spectator's slot
    int maxPlayers = 0;    // "maxclients"
    int maxSpectators = 0; // "maxspectators"
    QString gameDir;       // "*gamedir", empty when not given
    QString version;       // "*version"
    // The kind of game, lower-case: the "mode" or "ktxmode" rule, else derived ("duel",
    // "ffa", "2on2", "4on4", "team", "ctf"); "proxy" for a proxy, "qtv" for a QTV relay; empty
    // until answered.
    QString mode;
    QString matchStatus; // the "status" rule as given ("Standby", "12 min left"...), or empty
    bool proxy = false;  // a proxy that forwards players to servers, not a game server
    // A QTV relay ("*version" beginning "QTV"): it passes streams on to viewers and is no game
    // server; its mode is "qtv" and its clients count neither as players nor as spectators.
    bool relay = false;
    QList<std::pair<QString, QString>> info; // the serverinfo in reply order, readable
    QList<PlayerInfo> playerList;            // the clients in reply order
    QList<QtvStream> streams; // the QTV streams in reply order (newest first), the first kept
    int streamCount = 0;      // every stream line, even those past the ones kept
    // Where the server is: from its `countrycode`, else the location database; unknown until
    // answered. A status reply alone gives the server's own two-letter code as it stands
    // (ParseStatusReply); the query then decides with the database (CountryOfServer).
    ServerCountry country;
};

} // namespace fenmarch
