#pragma once

#include "servers/endpoint.h"
#include "servers/join.h"
#include "servers/qtv_target.h"
#include "servers/route_finder.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace fenmarch {

class BrowserSettings;
class DirectoryChooser;
class MessagePresenter;

// A server to hand to the launcher, as the player asked for it.
struct JoinRequest {
    Endpoint server; // as the player knows it: the host name it was saved by, or its address
    QString address; // its numeric "a.b.c.d:port"; empty when not known
    bool spectator = false;
    ProxyRoute route; // the proxies to go through (`route.server` is `address`); none: direct

    // What a direct join connects to: the player's name for the server when it fits the
    // launcher's address box or no number is known, else the number.
    QString connectAddress() const;
};

// Join as the player sees it: asks for the game directory when none is known yet, hands the
// server (or a QTV stream to watch) to the running game or the launcher, reports a failure,
// and adds a joined or watched server to Recent.
class JoinFlow {
public:
    // `gameDirOverride` (from --game-dir) is used instead of the saved game directory.
    JoinFlow(BrowserSettings& settings, QString gameDirOverride, const ServerJoiner& joiner,
             MessagePresenter& messages, DirectoryChooser& chooser);

    // Recent records the server by the player's name for it. The way the join went once the
    // running game took it or the launcher has been started; nothing when it failed.
    std::optional<JoinWay> join(QWidget* parent, const JoinRequest& request);
    // Watches `target` on QTV as join() joins a server, the player's spectator preference in
    // the file; Recent records `watched`, the game server or the relay.
    std::optional<JoinWay> watch(QWidget* parent, const Endpoint& watched, const QtvTarget& target);

    // The game directory this run uses; empty until known.
    QString gameDir() const;
    // Where the player is told of failures and asked questions.
    MessagePresenter& messages() const { return m_messages; }

private:
    // The game directory, asked for when none is known; empty when the player cancels.
    QString chooseGameDir(QWidget* parent);
    // Writes the server or stream into the game directory with `write`, which says why it
    // failed in its second argument; reports a failure, and keeps `recent` in Recent.
    using HandOver = std::function<std::optional<JoinWay>(const QString& dir, QString* error)>;
    std::optional<JoinWay> handOver(QWidget* parent, const Endpoint& recent, const HandOver& write);

    BrowserSettings& m_settings;
    QString m_gameDirOverride;
    const ServerJoiner& m_joiner;
    MessagePresenter& m_messages;
    DirectoryChooser& m_chooser;
};

} // namespace fenmarch
