#pragma once

#include "servers/route_finder.h"

#include <QString>

class QWidget;

namespace fenmarch {

class BrowserSettings;
class DirectoryChooser;
class MessagePresenter;
class ServerJoiner;

// Join as the player sees it: asks for the game directory when none is known yet, hands the
// server to the launcher, reports a failure, and adds a joined server to Recent.
class JoinFlow {
public:
    // `gameDirOverride` (from --game-dir) is used instead of the saved game directory.
    JoinFlow(BrowserSettings& settings, QString gameDirOverride, const ServerJoiner& joiner,
             MessagePresenter& messages, DirectoryChooser& chooser);

    // `address` is "host:port"; with proxies on `route` (whose server is `address`) the game
    // connects through them. Recent records `address`. True once the launcher has been started.
    bool join(QWidget* parent, const QString& address, bool spectator,
              const ProxyRoute& route = {});

    // The game directory this run uses; empty until known.
    QString gameDir() const;

private:
    BrowserSettings& m_settings;
    QString m_gameDirOverride;
    const ServerJoiner& m_joiner;
    MessagePresenter& m_messages;
    DirectoryChooser& m_chooser;
};

} // namespace fenmarch
