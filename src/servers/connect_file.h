#pragma once

#include <QByteArray>
#include <QString>

namespace fenmarch {

// The longest name and team the connect file holds; a longer one is cut, which keeps the file
// far inside the 5,000 bytes the launcher reads.
inline constexpr qsizetype kMaxNameBytes = 31;
inline constexpr qsizetype kMaxTeamBytes = 15;

// The player lines that precede the connect command in the game's connect file.
struct ConnectPlayer {
    QString name; // no line when empty
    QString team; // no line when empty
    bool spectator = false;
};

// `text` as a name or team stands in its quotes in the connect file: printable ASCII other
// than `"`, `;`, `\` and `$` (so it can neither leave its quotes, start another command, nor
// be read as a userinfo key or a macro), without the word "connect" followed by a blank
// (which the launcher would take for the connect command), then cut to `maxBytes`.
QByteArray ConnectFileText(const QString& text, qsizetype maxBytes);

// The bytes of id1/GameSpy.cfg for joining `address` ("host:port"), the way the old server
// browser wrote it: `name "..."`, `team "..."`, `spectator "0"` or `"1"`, then
// `connect host:port`, each line ending in CR LF. The name and team are ConnectFileText,
// at most kMaxNameBytes and kMaxTeamBytes.
QByteArray ConnectFileBytes(const ConnectPlayer& player, const QString& address);

} // namespace fenmarch
