#pragma once

#include "browser/notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>

#include <chrono>

class QDBusPendingCallWatcher;

namespace fenmarch {

// Notices through the desktop's notification service (org.freedesktop.Notifications on a
// session bus), as "Fenmarch Servers" with the program's icon. Every call is asynchronous.
// The service's capabilities are asked before the first notice; the player can activate a
// notice only where the service offers actions. A service that answers neither that nor a
// notice within `replyTimeout`, or with an error, counts as absent for that notice, which
// is then reported as not shown; the next notice asks again, so a service started later is
// found.
class DesktopNotifier final : public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(const QDBusConnection& bus,
                             std::chrono::milliseconds replyTimeout = std::chrono::seconds(1),
                             QObject* parent = nullptr);

    void notify(const Notice& notice) override;

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id);

private:
    enum class Service { Unknown, Asking, Present };

    void ask();
    void answered(QDBusPendingCallWatcher* call);
    void send(const Notice& notice);
    void notShownAll();

    QDBusConnection m_bus;
    int m_timeoutMs;
    Service m_service = Service::Unknown;
    bool m_listening = false;
    bool m_actions = false;
    bool m_markup = false;
    QList<Notice> m_waiting;      // notices that wait for the capabilities
    QHash<uint, QString> m_shown; // the service's ids of notices on screen, and their tags
};

} // namespace fenmarch
