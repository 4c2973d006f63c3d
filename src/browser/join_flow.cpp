#include "browser/join_flow.h"

#include "browser/browser_dialogs.h"
#include "servers/browser_settings.h"

#include <QDir>

namespace fenmarch {

QString JoinRequest::connectAddress() const
{
    const QString name = server.toString();
    const bool nameFits = name.size() <= kLauncherAddressChars;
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
    return m_gameDirOverride.isEmpty() ? m_settings.gameDir() : m_gameDirOverride;
}

std::optional<JoinWay> JoinFlow::join(QWidget* parent, const JoinRequest& request)
{
    QString dir = gameDir();
    if (dir.isEmpty()) {
        dir = m_chooser.chooseDirectory(parent, kGameDirCaption, QDir::homePath());
        if (dir.isEmpty())
            return std::nullopt;
        // Kept for the next Join only when it is a game directory; otherwise the join below
        // says why and the next Join asks again.
        if (!FindId1Directory(dir).isEmpty())
            m_settings.setGameDir(dir);
    }

    const ConnectPlayer player{m_settings.playerName(), m_settings.team(), request.spectator};
    QString error;
    const std::optional<JoinWay> way =
        m_joiner.join(dir, player, request.connectAddress(), request.route, &error);
    if (!way) {
        m_messages.showError(parent, error);
        return std::nullopt;
    }
    m_settings.addRecent(request.server);
    return way;
}

} // namespace fenmarch
