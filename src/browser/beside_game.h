#pragma once

#include "servers/server_query.h"

#include <QObject>

#include <functional>

class QMainWindow;

namespace fenmarch {

class BrowserSettings;
class FriendList;
class FriendsSource;
class FriendsWatch;
class MessagePresenter;
class Notifier;
class ServerActions;
class SlotWaitFlow;
struct Notice;

// What the window does for a player whose game runs beside it: waits for a slot on a full
// server, watches for friends who start playing (as the preferences say), and tells of both
// through desktop notices, or, where none is shown, on the status bar with an alert.
class BesideGame final : public QObject {
    Q_OBJECT
public:
    // `notifier` may be nullptr: then every notice goes to the status bar. `mastersRequest`
    // gives what the Servers list asks; the friends check asks it without routes.
    BesideGame(BrowserSettings& settings, ServerActions& actions, MessagePresenter& messages,
               Notifier* notifier, const FriendList& friends, FriendsSource& friendsList,
               std::function<ServerQuery::Request()> mastersRequest, QMainWindow* window);

    // Starts, changes or stops the friends check as the preferences now say.
    void applySettings();

signals:
    // The player activated a notice about the server with this table key (empty: none).
    void serverChosen(const QString& key);

private:
    void showUnshown(const Notice& notice);

    BrowserSettings& m_settings;
    QMainWindow* m_window;
    Notifier* m_notifier;
    SlotWaitFlow* m_slotWait;
    FriendsWatch* m_friendsWatch;
};

} // namespace fenmarch
