#include "servers/server_json.h"

namespace fenmarch {

namespace {

// A JSON string. QJsonObject would sort the keys; the output keeps them in a fixed order.
QByteArray Quoted(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

class JsonObject {
public:
    JsonObject& add(const char* key, const QByteArray& json)
    {
        m_text += (m_text.isEmpty() ? "{" : ",") + Quoted(QLatin1String(key)) + ':' + json;
        return *this;
    }
    JsonObject& add(const char* key, const QString& text) { return add(key, Quoted(text)); }
    JsonObject& add(const char* key, int number) { return add(key, QByteArray::number(number)); }
    JsonObject& add(const char* key, bool flag)
    {
        return add(key, QByteArray(flag ? "true" : "false"));
    }
    QByteArray text() const { return m_text.isEmpty() ? "{}" : m_text + '}'; }

private:
    QByteArray m_text;
};

QString StatusText(ServerStatus status)
{
    switch (status) {
    case ServerStatus::Up:
        return QStringLiteral("up");
    case ServerStatus::Timeout:
        return QStringLiteral("timeout");
    case ServerStatus::Unresolved:
        return QStringLiteral("unresolved");
    case ServerStatus::Waiting:
        break;
    }
    return QStringLiteral("waiting");
}

QByteArray RouteJson(const ProxyRoute& route)
{
    if (route.isEmpty())
        return "null";
    QByteArray via = "[";
    for (const ServerAddress& proxy : route.proxies)
        via += (via.size() > 1 ? "," : "") + Quoted(proxy.toString());
    return JsonObject().add("ping", route.totalPing).add("via", via + ']').text();
}

} // namespace

QByteArray WithRouteFields(QByteArray line, const RouteFields& fields)
{
    line.chop(1); // the closing brace
    if (fields.proxy)
        line += ",\"pingEntries\":" +
                (fields.pingEntries ? QByteArray::number(*fields.pingEntries) : "null");
    return line + ",\"route\":" + RouteJson(fields.route) + '}';
}

QByteArray ServerJsonLine(const ServerInfo& server)
{
    JsonObject object;
    object.add("address", server.address);
    object.add("status", StatusText(server.status));
    if (server.status != ServerStatus::Up)
        return object.text();

    QByteArray info = "{";
    for (const auto& [key, value] : server.info)
        info += (info.size() > 1 ? "," : "") + Quoted(key) + ':' + Quoted(value);
    info += '}';
    QByteArray players = "[";
    for (const PlayerInfo& player : server.playerList) {
        players += (players.size() > 1 ? "," : "") + JsonObject()
                                                         .add("name", player.name)
                                                         .add("frags", player.frags)
                                                         .add("time", player.time)
                                                         .add("ping", player.ping)
                                                         .add("team", player.team)
                                                         .add("spectator", player.spectator)
                                                         .add("bot", player.bot)
                                                         .text();
    }
    players += ']';
    return object.add("ping", server.ping)
        .add("name", server.name)
        .add("map", server.map)
        .add("mode", server.mode)
        .add("matchStatus", server.matchStatus)
        .add("players", server.players)
        .add("maxPlayers", server.maxPlayers)
        .add("spectators", server.spectators)
        .add("maxSpectators", server.maxSpectators)
        .add("gameDir", server.gameDir)
        .add("proxy", server.proxy)
        .add("info", info)
        .add("playerList", players)
        .text();
}

} // namespace fenmarch
