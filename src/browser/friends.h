#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class QIcon;

namespace fenmarch {

struct PlayerInfo;
struct ServerInfo;

// A friend seen on a server: the name as the server gives it, and whether the friend plays,
// watches as a spectator, or watches the server's game on QTV.
struct FriendSighting {
    QString name;
    bool watching = false; // a spectator, or a viewer on QTV
    bool onQtv = false;    // among the viewers of one of the server's QTV streams
    friend bool operator==(const FriendSighting&, const FriendSighting&) = default;
};

// The player's friends. A client is a friend when its readable name equals a friend's name,
// ignoring letter case (so the colours of its name do not matter); bots never are.
class FriendList {
public:
    FriendList() = default;
    explicit FriendList(const QStringList& names);

    bool isEmpty() const { return m_names.isEmpty(); }
    bool isFriend(const PlayerInfo& client) const;
    bool isFriend(const QString& name) const;
    // The friends among the server's clients, in the order the server lists them, then those
    // among its QTV streams' viewers (each once); none on a proxy, whose clients are passing
    // through to other servers, nor on a relay.
    QList<FriendSighting> on(const ServerInfo& server) const;

private:
    QSet<QString> m_names; // case-folded
};

// "Friends here: reed (playing), heron (watching), coot (watching on QTV)".
QString FriendsHereText(const QList<FriendSighting>& friends);
// "playing", "watching" or "watching on QTV".
QString FriendActivity(const FriendSighting& sighting);
// The mark of a friend, or of a server where a friend is.
QIcon FriendIcon();

} // namespace fenmarch
