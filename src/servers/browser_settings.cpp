#include "servers/browser_settings.h"

#include "servers/server_query.h"

#include <QHostAddress>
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

void AddEndpoint(QSettings& store, const QString& key, const Endpoint& endpoint,
                 quint16 defaultPort)
{
    QList<Endpoint> list = ReadEndpoints(store, key, defaultPort);
    if (list.contains(endpoint))
        return;
    list.append(endpoint);
    WriteEndpoints(store, key, list);
}

void RemoveEndpoint(QSettings& store, const QString& key, const Endpoint& endpoint,
                    quint16 defaultPort)
{
    QList<Endpoint> list = ReadEndpoints(store, key, defaultPort);
    if (list.removeAll(endpoint) > 0)
        WriteEndpoints(store, key, list);
}

int ReadInt(const QSettings& store, const QString& key, int min, int max, int fallback)
{
    bool ok = false;
    const int value = store.value(key).toInt(&ok);
    return ok && value >= min && value <= max ? value : fallback;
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
    return ReadInt(m_store, QStringLiteral("timeoutMs"), kMinTimeoutMs, kMaxTimeoutMs,
                   kDefaultTimeoutMs);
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
    AddEndpoint(m_store, QStringLiteral("favourites"), server, kDefaultServerPort);
}

void BrowserSettings::removeFavourite(const Endpoint& server)
{
    RemoveEndpoint(m_store, QStringLiteral("favourites"), server, kDefaultServerPort);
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
    RemoveEndpoint(m_store, QStringLiteral("recent"), server, kDefaultServerPort);
}

QStringList BrowserSettings::friends() const
{
    QStringList names;
    for (const QString& name : m_store.value(QStringLiteral("friends")).toStringList()) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !names.contains(trimmed, Qt::CaseInsensitive))
            names.append(trimmed);
    }
    return names;
}

void BrowserSettings::setFriends(const QStringList& names)
{
    m_store.setValue(QStringLiteral("friends"), names);
}

QList<Endpoint> BrowserSettings::proxies() const
{
    return ReadEndpoints(m_store, QStringLiteral("proxies"), kDefaultProxyPort);
}

void BrowserSettings::addProxy(const Endpoint& proxy)
{
    AddEndpoint(m_store, QStringLiteral("proxies"), proxy, kDefaultProxyPort);
}

void BrowserSettings::removeProxy(const Endpoint& proxy)
{
    RemoveEndpoint(m_store, QStringLiteral("proxies"), proxy, kDefaultProxyPort);
}

RouteSettings BrowserSettings::routeSettings() const
{
    const RouteSettings defaults;
    RouteSettings settings;
    settings.maxProxies = ReadInt(m_store, QStringLiteral("routes/maxProxies"), 0, kMaxRouteProxies,
                                  defaults.maxProxies);
    settings.thresholdMs = ReadInt(m_store, QStringLiteral("routes/thresholdMs"), 0,
                                   kMaxRouteThresholdMs, defaults.thresholdMs);
    // Only numeric addresses can match the proxies of a list.
    for (const Endpoint& proxy :
         ReadEndpoints(m_store, QStringLiteral("routes/excludedProxies"), kDefaultProxyPort)) {
        if (const std::optional<ServerAddress> address = NumericAddress(proxy))
            settings.excluded.append(*address);
    }
    return settings;
}

void BrowserSettings::setMaxRouteProxies(int maxProxies)
{
    m_store.setValue(QStringLiteral("routes/maxProxies"), maxProxies);
}

void BrowserSettings::setRouteThresholdMs(int thresholdMs)
{
    m_store.setValue(QStringLiteral("routes/thresholdMs"), thresholdMs);
}

void BrowserSettings::setProxyExcluded(ServerAddress proxy, bool excluded)
{
    const Endpoint endpoint{QHostAddress(proxy.ip).toString(), proxy.port};
    if (excluded)
        AddEndpoint(m_store, QStringLiteral("routes/excludedProxies"), endpoint, kDefaultProxyPort);
    else
        RemoveEndpoint(m_store, QStringLiteral("routes/excludedProxies"), endpoint,
                       kDefaultProxyPort);
}

} // namespace fenmarch
