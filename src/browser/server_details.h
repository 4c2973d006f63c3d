#pragma once

#include <QSplitter>

class QTreeWidget;

namespace fenmarch {

struct ServerInfo;

// The selected server's players (name in the game's colours, frags, time, ping, team; the
// spectators after the players) beside its serverinfo rules, each under a label with a
// mnemonic.
class ServerDetails final : public QSplitter {
    Q_OBJECT
public:
    explicit ServerDetails(QWidget* parent = nullptr);

    // nullptr empties both lists.
    void showServer(const ServerInfo* server);
    // The two lists, players first.
    QList<QWidget*> controls() const;

private:
    QTreeWidget* m_players;
    QTreeWidget* m_rules;
};

} // namespace fenmarch
