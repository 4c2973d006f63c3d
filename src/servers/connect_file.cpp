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

// The launcher takes the first "connect" followed by a blank as the connect command, even
// inside quotes, so a name such as "i connect you" would hide the real one below it. The
// blanks right after such a word go.
QByteArray WithoutConnectCommand(QByteArray text)
{
    for (qsizetype i = text.indexOf("connect"); i >= 0; i = text.indexOf("connect", i + 1)) {
        const qsizetype after = i + 7;
        while (after < text.size() && text[after] == ' ')
            text.remove(after, 1);
    }
    return text;
}

} // namespace

QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address)
{
    QByteArray bytes;
    const QByteArray name = WithoutConnectCommand(ConsoleSafe(player.name));
    const QByteArray team = WithoutConnectCommand(ConsoleSafe(player.team));
    if (!name.isEmpty())
        bytes += "name \"" + name + "\"\r\n";
    if (!team.isEmpty())
        bytes += "team \"" + team + "\"\r\n";
    bytes += player.spectator ? "spectator \"1\"\r\n" : "spectator \"0\"\r\n";
    bytes += "connect " + ConsoleSafe(address) + "\r\n";
    return bytes;
}

} // namespace fenmarch
