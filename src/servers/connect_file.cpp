#include "servers/connect_file.h"

namespace fenmarch {
namespace {

// The console has no escape character: a quote ends the quoted token, `;` ends the command
// once an alias runs it again, and a line break or control character ends or corrupts it.
// `\` separates the keys of the userinfo and some clients expand `$name`. Bytes above 127
// are coloured glyphs in the game's character set, not the characters the player typed.
bool IsConsoleSafe(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != '"' && c != ';' && c != '\\' && c != '$';
}

QByteArray ConsoleSafe(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (IsConsoleSafe(c.unicode()))
            out += static_cast<char>(c.unicode());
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

// The name, team and spectator lines.
QByteArray PlayerLines(const ConnectPlayer& player)
{
    QByteArray bytes;
    const QByteArray name = ConnectFileText(player.name, kMaxNameBytes);
    const QByteArray team = ConnectFileText(player.team, kMaxTeamBytes);
    if (!name.isEmpty())
        bytes += "name \"" + name + "\"\r\n";
    if (!team.isEmpty())
        bytes += "team \"" + team + "\"\r\n";
    return bytes + (player.spectator ? "spectator \"1\"\r\n" : "spectator \"0\"\r\n");
}

// The rest of the route after its first proxy, and no other proxy chain of the client's.
QByteArray RouteLines(const ProxyRoute& route)
{
    return "setinfo prx \"" + ConsoleSafe(route.prxValue()) + "\"\r\ncl_proxyaddr \"\"\r\n";
}

} // namespace

QByteArray ConnectFileText(const QString& text, qsizetype maxBytes)
{
    return WithoutConnectCommand(ConsoleSafe(text)).left(maxBytes);
}

QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address,
                            const ProxyRoute& route)
{
    const QString first = route.isEmpty() ? address : route.firstHop().toString();
    return PlayerLines(player) + RouteLines(route) + "connect " + ConsoleSafe(first) + "\r\n";
}

QByteArray WatchFileBytes(const ConnectPlayer& player, const QtvTarget& target)
{
    // The target's characters are all console-safe already; ConsoleSafe() guards the rule.
    return PlayerLines(player) + RouteLines({}) + "qtvplay " + ConsoleSafe(target.toString()) +
           "\r\n";
}

} // namespace fenmarch
