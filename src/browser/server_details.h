#pragma once

#include <QSplitter>

class QLabel;
class QTreeWidget;

namespace fenmarch {

class FriendList;
struct ServerInfo;

// The selected server's players (name in the game's colours, frags, time, ping, team; the
// spectators after the players; bots marked "bot" in the team column and listed last; friends
// marked) beside its serverinfo rules, each under a
// label with a mnemonic, and a note about the server under them when there is one.
class ServerDetails final : public QSplitter {
    Q_OBJECT
public:
    explicit ServerDetails(QWidget* parent = nullptr);

    // The friends to mark among the players; the list is not copied.
    void setFriends(const FriendList* friends) { m_friends = friends; }
    // nullptr empties both lists. The same server shown again (a fresh scoreboard) is updated
    // in place: the lists keep their order, current row and scroll position.
    void showServer(const ServerInfo* server);
    // A line about the shown server ("No answer since…"); empty hides it.
    void setNote(const QString& note);
    // The two lists, players first.
    QList<QWidget*> controls() const;

private:
    void showPlayers(const ServerInfo& server);
    void showRules(const ServerInfo& server);

    const FriendList* m_friends = nullptr;
    QTreeWidget* m_players;
    QTreeWidget* m_rules;
    QLabel* m_note;
    QString m_shownKey; // the server the lists show
};

} // namespace fenmarch
