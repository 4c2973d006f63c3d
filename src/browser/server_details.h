#pragma once

#include <QSplitter>

class QTreeWidget;

namespace fenmarch {

struct ServerInfo;

// The selected server's players (name, frags, time, ping, team) beside its serverinfo rules.
class ServerDetails final : public QSplitter {
    Q_OBJECT
public:
    explicit ServerDetails(QWidget* parent = nullptr);

    // nullptr empties both lists.
    void showServer(const ServerInfo* server);

private:
    QTreeWidget* m_players;
    QTreeWidget* m_rules;
};

} // namespace fenmarch
