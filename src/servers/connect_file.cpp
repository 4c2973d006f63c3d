#include "servers/connect_file.h"

namespace fenmarch {
namespace {

// The console has no escape character: a quote ends the quoted token and a line break or
// control character ends or corrupts the command. Bytes above 127 are coloured glyphs in the
// game's character set, not the characters the player typed, so they go too.
QByteArray ConsoleSafe(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '"')
            out += static_cast<char>(u);
    }
    return out;
}

} // namespace

QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address)
{
    QByteArray bytes;
    const QByteArray name = ConsoleSafe(player.name);
    const QByteArray team = ConsoleSafe(player.team);
    if (!name.isEmpty())
        bytes += "name \"" + name + "\"\r\n";
    if (!team.isEmpty())
        bytes += "team \"" + team + "\"\r\n";
    bytes += player.spectator ? "spectator \"1\"\r\n" : "spectator \"0\"\r\n";
    bytes += "connect " + ConsoleSafe(address) + "\r\n";
    return bytes;
}

} // namespace fenmarch
