#pragma once

#include "support/temp_dir.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

namespace fenmarch::testing {

// A session bus of the test's own: a dbus-daemon child that knows no service files, so no
// program of the machine is started through it. Gone, with its connections, with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the daemon did not start; the reason is then in error().
    const QString& address() const { return m_address; }
    const QString& error() const { return m_error; }
    // A connection of its own to the bus, as a program other than the others would have.
    QDBusConnection connect();

private:
    TempDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

// Stands in for the desktop's notification service: records the calls and answers as told.
class StandInNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notified {
        QString appName;
        uint replacesId;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    // Serves on `bus` under the service's well-known name.
    explicit StandInNotifications(QDBusConnection bus);
    ~StandInNotifications() override;

    QStringList capabilities{"body"};
    // false: takes the calls and never replies
    bool answersCapabilities = true;
    bool answersNotices = true;
    int capabilityQuestions = 0;
    QList<Notified> notified; // the id of notified[i] is IdOf(i)

    static uint IdOf(qsizetype index) { return 101 + static_cast<uint>(index); }
    // The player chose `action` on the notice with `id`.
    void invoke(uint id, const QString& action);
    void close(uint id);

public slots:
    QStringList GetCapabilities(const QDBusMessage& message);
    uint Notify(const QString& appName, uint replacesId, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout, const QDBusMessage& message);

private:
    void emitSignal(const QString& name, const QVariantList& arguments);

    QDBusConnection m_bus;
};

} // namespace fenmarch::testing
