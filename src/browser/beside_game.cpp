/*
 * Connects the beside-the-game features to the main window through one notifier: the given one, or
 * a fallback parented to this object. That notifier feeds both the slot-wait flow and the friends
 * watch, and a notice it cannot show goes to the status bar through showUnshown. Slot waits start
 * whenever ServerActions emits waitChosen. The friends watch asks the masters with the caller's
 * request stripped of routes and proxies. The check interval is read from the settings only when
 * applySettings runs, once here and again whenever a caller invokes it.
 */
#include "browser/beside_game.h"

#include "browser/friends_source.h"
#include "browser/friends_watch.h"
#include "browser/join_flow.h"
#include "browser/notifier.h"
#include "browser/server_actions.h"
#include "browser/slot_wait_bar.h"
#include "browser/slot_wait_flow.h"
#include "servers/browser_settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace fenmarch {
namespace {

constexpr int kMessageMs = 8000;

} // namespace

BesideGame::BesideGame(BrowserSettings& settings, ServerActions& actions,
                       MessagePresenter& messages, Notifier* notifier, const FriendList& friends,
                       FriendsSource& friendsList,
                       std::function<ServerQuery::Request()> mastersRequest, QMainWindow* window)
    : QObject(window), m_settings(settings), m_window(window),
      m_notifier(notifier ? notifier : new UnshownNotifier(this))
{
    connect(m_notifier, &Notifier::notShown, this, &BesideGame::showUnshown);
    connect(m_notifier, &Notifier::activated, this, &BesideGame::serverChosen);
    m_slotWait = new SlotWaitFlow(actions, messages, *m_notifier, window);
    connect(m_slotWait, &SlotWaitFlow::statusMessage, this,
            [this](const QString& text) { m_window->statusBar()->showMessage(text, kMessageMs); });
    // addPermanentWidget reparents the wait bar to the status bar and keeps it at the right, where
    // temporary messages do not cover it.
    window->statusBar()->addPermanentWidget(m_slotWait->bar());
    connect(&actions, &ServerActions::waitChosen, m_slotWait,
            [this](const JoinRequest& request, const ServerInfo& server) {
                m_slotWait->begin(request, server);
            });
    // A background check needs no routes: it looks for friends only.
    m_friendsWatch = new FriendsWatch(
        friends, friendsList, *m_notifier,
        [request = std::move(mastersRequest)] {
            // A fresh request is taken from the caller on every check, so clearing routes and
            // proxies here never changes what the Servers list itself asks.
            ServerQuery::Request asked = request();
            asked.routes = RouteSettings::off();
            asked.proxies.clear();
            return asked;
        },
        this);
    friendsList.addSource(tr("the friends check"), m_friendsWatch->source());
    applySettings();
}

void BesideGame::applySettings()
{
    // With the check on and 15 minutes stored, the interval is 15 minutes; with the check off, no
    // interval is passed at all rather than a zero one.
    m_friendsWatch->setInterval(m_settings.friendsCheck() ? std::optional(std::chrono::minutes(
                                                                m_settings.friendsCheckMinutes()))
                                                          : std::nullopt);
}

void BesideGame::showUnshown(const Notice& notice)
{
    // The body is copied before replace because the notice is const; a summary "Friend online"
    // with body "a\nb" shows as "Friend online: a; b" for eight seconds.
    m_window->statusBar()->showMessage(
        notice.body.isEmpty() ? notice.summary
                              : notice.summary + QStringLiteral(": ") +
                                    QString(notice.body).replace(u'\n', QStringLiteral("; ")),
        kMessageMs);
    // Draws the player's attention to the window when it is not the active one.
    QApplication::alert(m_window);
}

} // namespace fenmarch
