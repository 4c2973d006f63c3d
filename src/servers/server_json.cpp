/*
 * Writes servers as one-line JSON objects whose keys come in a fixed order, building the text by
 * hand with Quoted and JsonObject. ServerJsonLine gives the base line. WithRouteFields and
 * WithSourceFields then reopen a finished line by dropping its last byte and appending more keys,
 * so they need a line that ends in '}'. Where NullOr is used, an empty text becomes null.
 */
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
        // The first key opens the brace and every later one is preceded by a comma. The value goes
        // in as given, so callers must pass bytes that are already valid JSON.
        m_text += (m_text.isEmpty() ? "{" : ",") + Quoted(QLatin1String(key)) + ':' + json;
        return *this;
    }
    JsonObject& add(const char* key, const QString& text) { return add(key, Quoted(text)); }
    JsonObject& add(const char* key, int number) { return add(key, QByteArray::number(number)); }
    JsonObject& add(const char* key, bool flag)
    {
        return add(key, QByteArray(flag ? "true" : "false"));
    }
    // With no keys this still yields "{}". Otherwise the brace is added to a copy, so keys can go
    // on being added afterwards.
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
    // Waiting, and any value outside the enum, fall through to "waiting".
    return QStringLiteral("waiting");
}

QByteArray NullOr(const QString& text)
{
    return text.isEmpty() ? QByteArray("null") : Quoted(text);
}

QByteArray StreamsJson(const QList<QtvStream>& streams)
{
    QByteArray json = "[";
    for (const QtvStream& stream : streams) {
        QByteArray names = "[";
        for (const QtvViewer& viewer : stream.viewerList)
            names += (names.size() > 1 ? "," : "") + Quoted(viewer.name);
        json += (json.size() > 1 ? "," : "") + JsonObject()
                                                   .add("id", stream.id)
                                                   .add("title", stream.title)
                                                   .add("address", NullOr(stream.address))
                                                   .add("viewers", stream.viewers)
                                                   .add("viewerNames", names + ']')
                                                   .text();
    }
    return json + ']';
}

const char* SourceStatusText(QtvSourceList::Status status)
{
    switch (status) {
    case QtvSourceList::Status::Listed:
        return "listed";
    case QtvSourceList::Status::PasswordNeeded:
        return "password";
    case QtvSourceList::Status::Refused:
        return "refused";
    case QtvSourceList::Status::CutShort:
        return "cut";
    case QtvSourceList::Status::Failed:
        break;
    }
    // Failed, and any value not listed, give "failed".
    return "failed";
}

QByteArray RouteJson(const ProxyRoute& route)
{
    // No proxies means a direct connection, written as null rather than as an object.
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
    // The extra keys join the same object. pingEntries is written only for a proxy, and is null
    // when its count is not set.
    line.chop(1); // the closing brace
    if (fields.proxy)
        line += ",\"pingEntries\":" +
                (fields.pingEntries ? QByteArray::number(*fields.pingEntries) : "null");
    return line + ",\"route\":" + RouteJson(fields.route) + '}';
}

QByteArray WithSourceFields(QByteArray line, const QtvSourceList& sources)
{
    QByteArray json = "[";
    for (const QtvSource& source : sources.sources)
        json += (json.size() > 1 ? "," : "") + JsonObject()
                                                   .add("id", source.id)
                                                   .add("title", source.title)
                                                   .add("upstream", source.upstream)
                                                   .add("address", source.address)
                                                   .text();
    line.chop(1); // the closing brace
    // The sources array is closed by the "]" at the start of the next literal.
    return line + ",\"sources\":" + json +
           "],\"sourcesStatus\":" + Quoted(QLatin1String(SourceStatusText(sources.status))) +
           ",\"sourcesMessage\":" + NullOr(sources.message) + '}';
}

QByteArray ServerJsonLine(const ServerInfo& server)
{
    JsonObject object;
    object.add("address", server.address);
    object.add("status", StatusText(server.status));
    // A server that is not Up has no reply data, so its line carries only address and status.
    if (server.status != ServerStatus::Up)
        return object.text();

    QByteArray info = "{";
    // Serverinfo pairs are kept in reply order with no merging, so a key repeated in the reply
    // appears twice in the object.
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
    // Chaining onto `object` appends after address and status, so those two keys stay first. An
    // unknown country gives null for country, countrySource (None's text is empty) and region.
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
        .add("relay", server.relay)
        .add("info", info)
        .add("playerList", players)
        .add("qtv", StreamsJson(server.streams))
        .add("country", NullOr(server.country.code))
        .add("countrySource", NullOr(CountrySourceText(server.country.source)))
        .add("region", NullOr(server.country.region))
        .text();
}

} // namespace fenmarch
