/*
 * Sends notices to the desktop's notification service over D-Bus through a small state machine.
 * The state is Unknown until a notice comes, Asking while GetCapabilities is pending, and Present
 * once it has answered. Notices that come before the answer wait in m_waiting. answered() sends
 * them all, or notShownAll() reports each through notShown when the bus is down or the question
 * fails. Each notice the service accepts has its service id mapped to its tag, so that
 * ActionInvoked can emit activated and NotificationClosed can forget it.
 */
#include "browser/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace fenmarch {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The name the desktop entry and the icon are installed under.
const QString kDesktopId = QStringLiteral("org.example.Fenmarch.Servers");

} // namespace

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, std::chrono::milliseconds replyTimeout,
                                 QObject* parent)
    : Notifier(parent), m_bus(bus), m_timeoutMs(static_cast<int>(replyTimeout.count()))
{
}

void DesktopNotifier::notify(const Notice& notice)
{
    if (m_service == Service::Present) {
        send(notice);
        return;
    }
    // While Asking, a new notice only waits, so several notices sent before the reply lead to a
    // single GetCapabilities call.
    m_waiting.append(notice);
    if (m_service == Service::Unknown)
        ask();
}

void DesktopNotifier::ask()
{
    // Without a bus the call below would never finish.
    if (!m_bus.isConnected()) {
        notShownAll();
        return;
    }
    // The signal subscriptions are made on the first question only and kept across later
    // questions.
    if (!m_listening) {
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(onClosed(uint)));
        m_listening = true;
    }
    m_service = Service::Asking;
    const QDBusMessage question =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, "GetCapabilities");
    // The watcher has this notifier as its parent and is released in answered(); m_timeoutMs
    // bounds the wait, so a silent service ends in an error reply.
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(question, m_timeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopNotifier::answered);
}

void DesktopNotifier::answered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<QStringList> reply = *call;
    if (reply.isError()) {
        notShownAll();
        return;
    }
    m_service = Service::Present;
    // The two capabilities decide whether a "Show" action is offered and whether the body is
    // escaped; they stay as learned until the service is asked again.
    m_actions = reply.value().contains(QStringLiteral("actions"));
    m_markup = reply.value().contains(QStringLiteral("body-markup"));
    for (const Notice& notice : std::exchange(m_waiting, {}))
        send(notice);
}

void DesktopNotifier::send(const Notice& notice)
{
    // The arguments follow Notify's signature: the app name, a replaces_id of 0 for a new notice,
    // the icon, summary, body, actions, hints, and an expire timeout of -1, which leaves the
    // duration to the service.
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    QStringList actions;
    // Actions are pairs of a key and a label; "default" is the key the service invokes when the
    // notice itself is clicked.
    if (m_actions)
        actions << kDefaultAction << tr("Show");
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kDesktopId}};
    // Where the service reads the body as markup, a server's name stays text.
    message << QStringLiteral("Fenmarch Servers") << uint(0) << kDesktopId << notice.summary
            << (m_markup ? notice.body.toHtmlEscaped() : notice.body) << actions << hints
            << int(-1);
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_timeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    // A failed Notify sends a Present service back to Unknown, so the next notice
                    // asks again; while a question is already pending, the state is left as it is.
                    if (m_service == Service::Present)
                        m_service = Service::Unknown;
                    emit notShown(notice);
                    return;
                }
                // Only accepted notices are tracked, under the id the service returned, until
                // onClosed removes them.
                m_shown.insert(reply.value(), notice.tag);
            });
}

void DesktopNotifier::notShownAll()
{
    m_service = Service::Unknown;
    // std::exchange takes the queue and leaves it empty in one step; each notice is then reported
    // in the order it arrived.
    for (const Notice& notice : std::exchange(m_waiting, {}))
        emit notShown(notice);
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action)
{
    const auto shown = m_shown.constFind(id);
    // Other action keys, and ids missing from m_shown, such as those of other programs' notices,
    // are ignored.
    if (action == kDefaultAction && shown != m_shown.cend())
        emit activated(*shown);
}

void DesktopNotifier::onClosed(uint id)
{
    m_shown.remove(id);
}

} // namespace fenmarch
