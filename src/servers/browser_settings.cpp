#include "servers/browser_settings.h"

#include "servers/server_query.h"

#include <QSettings>
#include <QStringList>

namespace fenmarch {

namespace {

constexpr int kMinTimeoutMs = 100;

QList<Endpoint> ReadEndpoints(const QSettings& store, const QString& key, quint16 defaultPort)
{
    QList<Endpoint> endpoints;
    for (const QString& text : store.value(key).toStringList()) {
        // A hand-edited entry that is not an address is skipped, and so is a repeat.
        const std::optional<Endpoint> endpoint = ParseEndpoint(text, defaultPort);
        if (endpoint && !endpoints.contains(*endpoint))
            endpoints.append(*endpoint);
    }
    return endpoints;
}

void WriteEndpoints(QSettings& store, const QString& key, const QList<Endpoint>& endpoints)
{
    store.setValue(key, EndpointTexts(endpoints));
}

} // namespace

BrowserSettings::BrowserSettings(QSettings& store) : m_store(store) {}

QList<Endpoint> BrowserSettings::defaultMasters()
{
    return {{QStringLiteral("master.quakeworld.nu"), kDefaultMasterPort},
            {QStringLiteral("master.quakeservers.net"), kDefaultMasterPort},
            {QStringLiteral("qwmaster.fodquake.net"), kDefaultMasterPort}};
}

QList<Endpoint> BrowserSettings::masters() const
{
    if (!m_store.contains(QStringLiteral("masters")))
        return defaultMasters();
    return ReadEndpoints(m_store, QStringLiteral("masters"), kDefaultMasterPort);
}

void BrowserSettings::setMasters(const QList<Endpoint>& masters)
{
    WriteEndpoints(m_store, QStringLiteral("masters"), masters);
}

int BrowserSettings::timeoutMs() const
{
    bool ok = false;
    const int value = m_store.value(QStringLiteral("timeoutMs")).toInt(&ok);
    return ok && value >= kMinTimeoutMs && value <= kMaxTimeoutMs ? value : kDefaultTimeoutMs;
}

void BrowserSettings::setTimeoutMs(int timeoutMs)
{
    m_store.setValue(QStringLiteral("timeoutMs"), timeoutMs);
}

QString BrowserSettings::gameDir() const
{
    return m_store.value(QStringLiteral("gameDir")).toString();
}

void BrowserSettings::setGameDir(const QString& dir)
{
    m_store.setValue(QStringLiteral("gameDir"), dir);
}

QString BrowserSettings::playerName() const
{
    return m_store.value(QStringLiteral("playerName")).toString();
}

void BrowserSettings::setPlayerName(const QString& name)
{
    m_store.setValue(QStringLiteral("playerName"), name);
}

QString BrowserSettings::team() const
{
    return m_store.value(QStringLiteral("team")).toString();
}

void BrowserSettings::setTeam(const QString& team)
{
    m_store.setValue(QStringLiteral("team"), team);
}

bool BrowserSettings::spectator() const
{
    return m_store.value(QStringLiteral("spectator"), false).toBool();
}

void BrowserSettings::setSpectator(bool spectator)
{
    m_store.setValue(QStringLiteral("spectator"), spectator);
}

QList<Endpoint> BrowserSettings::favourites() const
{
    return ReadEndpoints(m_store, QStringLiteral("favourites"), kDefaultServerPort);
}

void BrowserSettings::addFavourite(const Endpoint& server)
{
    QList<Endpoint> list = favourites();
    if (list.contains(server))
        return;
    list.append(server);
    WriteEndpoints(m_store, QStringLiteral("favourites"), list);
}

void BrowserSettings::removeFavourite(const Endpoint& server)
{
    QList<Endpoint> list = favourites();
    if (list.removeAll(server) > 0)
        WriteEndpoints(m_store, QStringLiteral("favourites"), list);
}

QList<Endpoint> BrowserSettings::recent() const
{
    return ReadEndpoints(m_store, QStringLiteral("recent"), kDefaultServerPort)
        .mid(0, kRecentServers);
}

void BrowserSettings::addRecent(const Endpoint& server)
{
    QList<Endpoint> list = recent();
    list.removeAll(server);
    list.prepend(server);
    WriteEndpoints(m_store, QStringLiteral("recent"), list.mid(0, kRecentServers));
}

void BrowserSettings::removeRecent(const Endpoint& server)
{
    QList<Endpoint> list = recent();
    if (list.removeAll(server) > 0)
        WriteEndpoints(m_store, QStringLiteral("recent"), list);
}

} // namespace fenmarch
