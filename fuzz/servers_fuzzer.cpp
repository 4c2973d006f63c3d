// Feeds any bytes to the server browser's reply parsers, as a datagram from a master or a
// game server: as they are, and behind a list header and a status header so that every input
// reaches the entries and the serverinfo. Checks the bounds on what one reply may add, that a
// master list holds only server addresses, that every text is readable ASCII, and that the
// command line's JSON for the result is valid.

#include "servers/server_json.h"
#include "servers/server_replies.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace fenmarch;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckReadable(const QString& text)
{
    for (QChar c : text)
        Check(c.unicode() >= 32 && c.unicode() < 127);
}

void CheckMasterReply(const QByteArray& datagram)
{
    const std::optional<QList<ServerAddress>> list = ParseMasterReply(datagram);
    if (!list)
        return;
    Check(list->size() <= (datagram.size() - 6) / 6);
    for (const ServerAddress& address : *list) {
        Check(address.port != 0);
        Check(address.ip >> 24 != 0 && address.ip >> 24 < 224);
    }
}

void CheckStatusReply(const QByteArray& datagram)
{
    ServerInfo info;
    info.address = QStringLiteral("192.0.2.1:27500");
    if (!ParseStatusReply(datagram, &info))
        return;
    Check(info.info.size() <= kMaxInfoPairs);
    Check(info.playerList.size() <= kMaxClientLines);
    Check(info.players + info.spectators == info.playerList.size());
    Check(info.maxPlayers >= 0);
    CheckReadable(info.name);
    CheckReadable(info.map);
    for (const auto& [key, value] : info.info) {
        CheckReadable(key);
        CheckReadable(value);
    }
    for (const PlayerInfo& player : info.playerList) {
        CheckReadable(player.name);
        CheckReadable(player.team);
    }
    info.status = ServerStatus::Up;
    QJsonParseError error;
    Check(QJsonDocument::fromJson(ServerJsonLine(info), &error).isObject());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckMasterReply(bytes);
    const QByteArray marker(4, '\xFF');
    CheckMasterReply(marker + "d\n" + bytes);
    CheckStatusReply(bytes);
    CheckStatusReply(marker + "n" + bytes);
    return 0;
}
