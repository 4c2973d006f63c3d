/*
 * Turns a player's join or watch into a hand-over to the game. join() and watch() build the player
 * from the settings and pass a writer to handOver(). handOver() gets the game directory through
 * chooseGameDir(), runs the writer, and then either shows its error or records the server in
 * Recent.
 */
#include "browser/join_flow.h"

#include "browser/browser_dialogs.h"
#include "servers/browser_settings.h"

#include <QDir>

namespace fenmarch {

QString JoinRequest::connectAddress() const
{
    const QString name = server.toString();
    const bool nameFits = name.size() <= kLauncherAddressChars;
    // Without a known number, the name is used. With a route, the number is used. Otherwise the
    // name is used only while it has at most kLauncherAddressChars characters.
    return address.isEmpty() || (route.isEmpty() && nameFits) ? name : address;
}

JoinFlow::JoinFlow(BrowserSettings& settings, QString gameDirOverride, const ServerJoiner& joiner,
                   MessagePresenter& messages, DirectoryChooser& chooser)
    : m_settings(settings), m_gameDirOverride(std::move(gameDirOverride)), m_joiner(joiner),
      m_messages(messages), m_chooser(chooser)
{
}

QString JoinFlow::gameDir() const
{
    // The override wins even when a directory is saved.
    return m_gameDirOverride.isEmpty() ? m_settings.gameDir() : m_gameDirOverride;
}

QString JoinFlow::chooseGameDir(QWidget* parent)
{
    QString dir = gameDir();
    if (dir.isEmpty()) {
        // The chooser opens at the home directory; an empty result means the player cancelled.
        dir = m_chooser.chooseDirectory(parent, kGameDirCaption, QDir::homePath());
        // Kept for the next Join only when it is a game directory; otherwise the join
        // says why and the next Join asks again.
        if (!dir.isEmpty() && !FindId1Directory(dir).isEmpty())
            m_settings.setGameDir(dir);
    }
    return dir;
}

std::optional<JoinWay> JoinFlow::join(QWidget* parent, const JoinRequest& request)
{
    // Joining takes spectator from the request; watch() below takes the saved preference instead.
    const ConnectPlayer player{m_settings.playerName(), m_settings.team(), request.spectator};
    // The lambda refers to locals and is called only inside handOver, before this returns.
    return handOver(parent, request.server, [&](const QString& dir, QString* error) {
        return m_joiner.join(dir, player, request.connectAddress(), request.route, error);
    });
}

std::optional<JoinWay> JoinFlow::watch(QWidget* parent, const Endpoint& watched,
                                       const QtvTarget& target)
{
    const ConnectPlayer player{m_settings.playerName(), m_settings.team(), m_settings.spectator()};
    return handOver(parent, watched, [&](const QString& dir, QString* error) {
        return m_joiner.watch(dir, player, target, error);
    });
}

std::optional<JoinWay> JoinFlow::handOver(QWidget* parent, const Endpoint& recent,
                                          const HandOver& write)
{
    const QString dir = chooseGameDir(parent);
    // Cancelled: nothing is shown and Recent is untouched.
    if (dir.isEmpty())
        return std::nullopt;
    QString error;
    const std::optional<JoinWay> way = write(dir, &error);
    if (!way) {
        // The text is whatever the writer put in its second argument.
        m_messages.showError(parent, error);
        return std::nullopt;
    }
    // Only a hand-over that succeeded reaches Recent.
    m_settings.addRecent(recent);
    return way;
}

} // namespace fenmarch
