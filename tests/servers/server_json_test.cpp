/*
 * Checks ServerJsonLine byte for byte: a timed-out server's short line, then a full one with
 * escaped text, the info map and a player list. It then parses the line back to see the name
 * survive.
 */
#include "servers/server_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace fenmarch {
namespace {

TEST(ServerJsonLine, KeepsItsKeyOrderAndQuotesEveryText)
{
    ServerInfo server;
    server.address = "127.0.0.1:27500";
    server.status = ServerStatus::Timeout;
    server.problem = "no answer within 1000 ms";
    // A timed-out server gives only address and status. Its problem text, and every other field,
    // is left out.
    EXPECT_EQ(ServerJsonLine(server), R"({"address":"127.0.0.1:27500","status":"timeout"})");

    server.status = ServerStatus::Up;
    server.ping = 12;
    server.name = "a \"quoted\" \\ name\t";
    server.map = "dm2";
    server.mode = "2on2";
    server.matchStatus = "Countdown";
    server.players = 1;
    server.maxPlayers = 4;
    server.spectators = 1;
    server.maxSpectators = 2;
    server.gameDir = "ktx";
    server.info = {{"hostname", server.name}};
    // bot keeps every default but its name and bot flag, and the expected line still lists each of
    // its fields.
    PlayerInfo player, bot;
    player.name = "x\"y";
    std::tie(player.frags, player.time, player.ping, player.team) = std::tuple(3, 4, 5, "red");
    bot.name = "[ServeMe]";
    bot.bot = true;
    server.playerList = {player, bot};
    const QByteArray line = ServerJsonLine(server);
    // Keys always come in this order, and "proxy":false is written even though it was never set.
    EXPECT_EQ(line,
              R"({"address":"127.0.0.1:27500","status":"up","ping":12,"name":"a \"quoted\" \\ )"
              R"(name\u0009","map":"dm2","mode":"2on2","matchStatus":"Countdown","players":1,)"
              R"("maxPlayers":4,"spectators":1,"maxSpectators":2,"gameDir":"ktx","proxy":false,)"
              R"("info":{"hostname":"a \"quoted\" \\ name\u0009"},"playerList":[{"name":"x\"y",)"
              R"("frags":3,"time":4,"ping":5,"team":"red","spectator":false,"bot":false},)"
              R"({"name":"[ServeMe]","frags":0,"time":0,"ping":0,"team":"","spectator":false,)"
              R"("bot":true}]})");
    // Parsing the line back gives the original name, escapes undone.
    EXPECT_EQ(QJsonDocument::fromJson(line).object().value("name").toString(), server.name);
}

} // namespace
} // namespace fenmarch
