#pragma once

#include "servers/qtv_source_list.h"
#include "servers/server_info.h"

#include <QWidget>

#include <optional>
#include <variant>

class QLabel;
class QTreeWidget;

namespace fenmarch {

class FriendList;
class RelaySources;

// "QTV streams": a game server's streams (title, address or "no address", viewers) with
// their viewers' names under them, friends marked as watching on QTV; or a relay's streams,
// asked from the relay itself, with a line when it wants a password, has none or does not
// answer.
class StreamList final : public QWidget {
    Q_OBJECT
public:
    // `relays` asks the relays and keeps their answers; it must outlive the list.
    explicit StreamList(RelaySources& relays, QWidget* parent = nullptr);

    // The friends to mark among the viewers; the list is not copied.
    void setFriends(const FriendList* friends) { m_friends = friends; }
    // nullptr empties the list. A relay is asked for its streams (at most every 30 s); the
    // same streams shown again keep the list as it is, but for the friends marked.
    void showServer(const ServerInfo* server);
    QTreeWidget* list() const { return m_list; }
    // The list, as the window's tab order takes it.
    QList<QWidget*> controls() const;
    QLabel* note() const { return m_note; }

private:
    void showStreams(const QList<QtvStream>& streams);
    void showSources(const QtvSourceList* sources);
    void setNote(const QString& text);
    void markFriends();

    RelaySources& m_relays;
    const FriendList* m_friends = nullptr;
    QTreeWidget* m_list;
    QLabel* m_note;
    QString m_relay; // the address of the relay shown, if one is
    // What the list shows, so that the same again changes nothing.
    std::variant<std::monostate, QList<QtvStream>, QtvSourceList> m_shown;
};

} // namespace fenmarch
