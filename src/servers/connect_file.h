#pragma once

#include <QByteArray>
#include <QString>

namespace fenmarch {

// The player lines that precede the connect command in the game's connect file.
struct ConnectPlayer {
    QString name; // no line when empty
    QString team; // no line when empty
    bool spectator = false;
};

// The bytes of id1/GameSpy.cfg for joining `address` ("host:port"), the way the old server
// browser wrote it: `name "..."`, `team "..."`, `spectator "0"` or `"1"`, then
// `connect host:port`, each line ending in CR LF. Only printable ASCII other than the quote
// survives in a name or team, so neither can leave its quotes or start another command, and
// neither holds the word "connect" followed by a blank, which the launcher would take for the
// connect command.
QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address);

} // namespace fenmarch
