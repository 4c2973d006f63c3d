/*
 * Runs a wait for a slot for the browser window. begin() asks before replacing a running wait,
 * then starts the SlotWait, whose bar is created here for the status bar. When the wait reports
 * room, joinNow() joins through ServerActions, brings the window forward and posts a notice. When
 * the wait ends without room, ended() reports why on the status bar and, unless the player
 * cancelled, in a notice too. A server's name falls back to the requested address when its last
 * answer gave none.
 */
#include "browser/slot_wait_flow.h"

#include "browser/browser_dialogs.h"
#include "browser/notifier.h"
#include "browser/server_actions.h"
#include "browser/slot_wait_bar.h"

#include <QApplication>
#include <QWidget>

namespace fenmarch {
namespace {

// "1 min", "30 min", or "45 s".
QString DurationText(std::chrono::milliseconds duration)
{
    // Whole minutes only when the duration divides evenly: 60000 ms gives "1 min" and 1800000 ms
    // "30 min", while 90000 ms gives "90 s" and 45000 ms "45 s".
    const auto minutes = duration.count() / 60000;
    return minutes > 0 && duration.count() % 60000 == 0
               ? SlotWaitFlow::tr("%1 min").arg(minutes)
               : SlotWaitFlow::tr("%1 s").arg(duration.count() / 1000);
}

} // namespace

SlotWaitFlow::SlotWaitFlow(ServerActions& actions, MessagePresenter& messages, Notifier& notifier,
                           QWidget* window, SlotWaitTimes times)
    : QObject(window), m_actions(actions), m_messages(messages), m_notifier(notifier),
      m_window(window), m_times(times), m_wait(times), m_bar(new SlotWaitBar(m_wait, window))
{
    // slotFree also carries the server, but joinNow takes only the request; Qt drops the extra
    // argument.
    connect(&m_wait, &SlotWait::slotFree, this, &SlotWaitFlow::joinNow);
    connect(&m_wait, &SlotWait::ended, this, &SlotWaitFlow::ended);
}

bool SlotWaitFlow::begin(const JoinRequest& request, const ServerInfo& server)
{
    // Only a running wait needs the player's consent; with nothing waited for, the new wait starts
    // at once.
    if (m_wait.isWaiting() &&
        !m_messages.confirm(m_window,
                            tr("You are waiting for a slot on %1. Wait for %2 "
                               "instead?")
                                .arg(serverName(), server.name.isEmpty() ? request.server.toString()
                                                                         : server.name)))
        return false;
    m_wait.start(request, server);
    return true;
}

QString SlotWaitFlow::serverName() const
{
    const ServerInfo& server = m_wait.server();
    return server.name.isEmpty() ? m_wait.request().server.toString() : server.name;
}

void SlotWaitFlow::joinNow(const JoinRequest& request)
{
    const std::optional<JoinWay> way = m_actions.join(request);
    if (!way)
        return; // the join has said why
    // showNormal restores a minimised window before raise and activateWindow bring it forward;
    // alert marks it for attention if it is still not the active window.
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    QApplication::alert(m_window);
    const QString how =
        *way == JoinWay::SentToGame ? tr("sent to the running game") : tr("started Fenmarch");
    m_notifier.notify({{},
                       tr("A slot came free on %1").arg(serverName()),
                       request.spectator ? tr("Joined as a spectator: %1.").arg(how)
                                         : tr("Joined as a player: %1.").arg(how)});
}

void SlotWaitFlow::ended(SlotWait::End why)
{
    QString text;
    switch (why) {
    case SlotWait::End::Cancelled:
        emit statusMessage(tr("Stopped waiting for a slot on %1.").arg(serverName()));
        return;
    case SlotWait::End::Silent:
        text = tr("%1 has not answered for %2: stopped waiting for a slot.")
                   .arg(serverName(), DurationText(m_times.silenceLimit));
        break;
    case SlotWait::End::TooLong:
        text = tr("No slot came free on %1 in %2: stopped waiting.")
                   .arg(serverName(), DurationText(m_times.longest));
        break;
    }
    emit statusMessage(text);
    m_notifier.notify({{}, tr("Stopped waiting"), text});
}

} // namespace fenmarch
