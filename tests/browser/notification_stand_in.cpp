#include "notification_stand_in.h"

#include <QFile>
#include <QStandardPaths>

namespace fenmarch::testing {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    const QString dir = QString::fromStdString(m_dir.path().string());
    QFile config(dir + "/bus.conf");
    // On failure no daemon is started and m_address stays empty, with the reason in m_error.
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = config.errorString();
        return;
    }
    config.write("<busconfig>\n"
                 "  <listen>unix:dir=" +
                 dir.toUtf8() +
                 "</listen>\n"
                 "  <auth>EXTERNAL</auth>\n"
                 "  <policy context=\"default\">\n"
                 "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                 "    <allow eavesdrop=\"true\"/>\n"
                 "    <allow own=\"*\"/>\n"
                 "  </policy>\n"
                 "</busconfig>\n");
    config.close();

    m_daemon.setProgram(QStandardPaths::findExecutable("dbus-daemon"));
    // --nofork keeps the daemon as this process's child so kill reaches it; --print-address=1
    // writes the bus address to standard output.
    m_daemon.setArguments({"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
    m_daemon.start();
    // Waits until a full line arrives or a 30-second wait passes with nothing read.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // An empty address also covers a missing executable, with the daemon's stderr appended to the
    // error.
    if (m_address.isEmpty())
        m_error = "dbus-daemon gave no address: " + m_daemon.errorString() + " " +
                  QString::fromLocal8Bit(m_daemon.readAllStandardError());
}

PrivateSessionBus::~PrivateSessionBus()
{
    // Each named connection is dropped before the daemon dies.
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished(30000);
}

QDBusConnection PrivateSessionBus::connect()
{
    // Qt reuses connections by name, so the name combines this object's address and a running
    // count to stay unique.
    const QString name =
        QStringLiteral("private-%1-%2").arg(quintptr(this)).arg(m_connections.size());
    m_connections.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

StandInNotifications::StandInNotifications(QDBusConnection bus) : m_bus(std::move(bus))
{
    // ExportAllSlots makes every public slot callable as a D-Bus method at kPath.
    m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    m_bus.registerService(kService);
}

StandInNotifications::~StandInNotifications()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

void StandInNotifications::invoke(uint id, const QString& action)
{
    emitSignal("ActionInvoked", {id, action});
}

void StandInNotifications::close(uint id)
{
    // The reason 2 is the specification's code for a notification dismissed by the user.
    emitSignal("NotificationClosed", {id, uint(2)});
}

void StandInNotifications::emitSignal(const QString& name, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(kPath, kService, name);
    message.setArguments(arguments);
    m_bus.send(message);
}

QStringList StandInNotifications::GetCapabilities(const QDBusMessage& message)
{
    ++capabilityQuestions;
    // A delayed reply suppresses Qt's automatic answer, so when answersCapabilities is false the
    // caller gets no reply.
    message.setDelayedReply(!answersCapabilities);
    return capabilities;
}

uint StandInNotifications::Notify(const QString& appName, uint replacesId, const QString& icon,
                                  const QString& summary, const QString& body,
                                  const QStringList& actions, const QVariantMap& hints, int timeout,
                                  const QDBusMessage& message)
{
    notified.append({appName, replacesId, icon, summary, body, actions, hints, timeout});
    message.setDelayedReply(!answersNotices);
    // The returned id comes from IdOf, applied to the position of this call in notified.
    return IdOf(notified.size() - 1);
}

} // namespace fenmarch::testing
