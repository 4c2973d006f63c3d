#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace fenmarch {

// One client line of a server's status reply, texts already readable.
struct PlayerInfo {
    QString name;
    int frags = 0;
    int time = 0; // minutes on the server
    int ping = 0;
    QString team; // empty when the server does not give one
    QString skin;
    int topColor = 0;
    int bottomColor = 0;
    bool spectator = false;
};

enum class ServerStatus {
    Waiting, // listed, no answer yet
    Up,      // answered its status query
    Timeout, // no answer after the retry
};

// What one refresh learned about one server.
struct ServerInfo {
    QString address;   // "a.b.c.d:port": the server's identity in a refresh
    QString queriedAs; // the endpoint as it was asked for ("host:port"), empty for masters' lists
    ServerStatus status = ServerStatus::Waiting;
    int ping = -1; // round trip of the answered query in ms, -1 until answered
    QString name;  // "hostname", readable
    QString map;
    int players = 0; // clients that are not spectators
    int maxPlayers = 0;
    int spectators = 0;
    QString gameDir; // "*gamedir", empty when not given
    QString version;
    QList<std::pair<QString, QString>> info; // the whole serverinfo, in reply order, readable
    QList<PlayerInfo> playerList;
};

} // namespace fenmarch
