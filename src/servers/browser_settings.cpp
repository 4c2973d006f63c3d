/*
 * Reads and writes the server browser's preferences in a QSettings store so that the file keeps
 * only values that differ from their defaults. Each getter reads one key and falls back to a
 * default when the key is absent, out of range or unreadable, and each setter goes through
 * StoreChoice, which removes the key when the new value equals that default. Endpoint lists are
 * stored as "host:port" texts and read back through ParseEndpoint, which drops malformed entries
 * and repeats. forgetDefaults walks the key and default table to clear keys left holding their
 * default. The store is held by reference, so the QSettings must outlive the BrowserSettings.
 */
#include "servers/browser_settings.h"

#include "servers/server_query.h"

#include <QHostAddress>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace fenmarch {

namespace {

// The lowest timeout that timeoutMs() accepts: a stored 50 is out of range and reads as
// kDefaultTimeoutMs.
constexpr int kMinTimeoutMs = 100;

// Whether `value`, as given or as read back from a file, which keeps every value as text, is
// `fallback`.
bool IsDefault(const QVariant& value, const QVariant& fallback)
{
    // Lists compare element by element. Anything else compares as text, so a bool false read back
    // from the file as "false", or an int 5 read back as "5", still matches its fallback.
    if (fallback.typeId() == QMetaType::QStringList)
        return value.toStringList() == fallback.toStringList();
    return value.toString() == fallback.toString();
}

QList<Endpoint> ReadEndpoints(const QSettings& store, const QString& key, quint16 defaultPort)
{
    QList<Endpoint> endpoints;
    // An absent key gives an empty list and so an empty result.
    for (const QString& text : store.value(key).toStringList()) {
        // A hand-edited entry that is not an address is skipped, and so is a repeat.
        const std::optional<Endpoint> endpoint = ParseEndpoint(text, defaultPort);
        // Repeats are judged after parsing, which lowercases the host and fills in the default
        // port, so "Host:27500" and "host" read with port 27500 count as one entry.
        if (endpoint && !endpoints.contains(*endpoint))
            endpoints.append(*endpoint);
    }
    return endpoints;
}

void WriteEndpoints(QSettings& store, const QString& key, const QList<Endpoint>& endpoints)
{
    // The fallback is an empty list, so writing an empty list removes the key instead of storing
    // it.
    StoreChoice(store, key, EndpointTexts(endpoints), QStringList());
}

// The keys of the preferences with the value each has when the player has not chosen one.
QList<std::pair<QString, QVariant>> Defaults()
{
    // A default-constructed RouteSettings supplies the route defaults, so this table agrees with
    // the fallbacks that routeSettings() and the route setters use.
    const RouteSettings routes;
    return {
        {QStringLiteral("masters"), EndpointTexts(BrowserSettings::defaultMasters())},
        {QStringLiteral("timeoutMs"), kDefaultTimeoutMs},
        {QStringLiteral("gameDir"), QString()},
        {QStringLiteral("playerName"), QString()},
        {QStringLiteral("team"), QString()},
        {QStringLiteral("spectator"), false},
        {QStringLiteral("favourites"), QStringList()},
        {QStringLiteral("recent"), QStringList()},
        {QStringLiteral("friends"), QStringList()},
        {QStringLiteral("proxies"), QStringList()},
        {QStringLiteral("routes/maxProxies"), routes.maxProxies},
        {QStringLiteral("routes/thresholdMs"), routes.thresholdMs},
        {QStringLiteral("routes/excludedProxies"), QStringList()},
        {QStringLiteral("routes/listedProxies"), QStringList()},
        {QStringLiteral("beside/joinRunningGame"), true},
        {QStringLiteral("beside/friendsCheck"), false},
        {QStringLiteral("beside/friendsCheckMinutes"), kDefaultFriendsCheckMinutes},
    };
}

void AddEndpoint(QSettings& store, const QString& key, const Endpoint& endpoint,
                 quint16 defaultPort)
{
    // Reading through ReadEndpoints first means the rewritten list also loses any malformed
    // entries and repeats that were in the file.
    QList<Endpoint> list = ReadEndpoints(store, key, defaultPort);
    // Nothing is written when the endpoint is already listed, so the file stays as it was.
    if (list.contains(endpoint))
        return;
    list.append(endpoint);
    WriteEndpoints(store, key, list);
}

void RemoveEndpoint(QSettings& store, const QString& key, const Endpoint& endpoint,
                    quint16 defaultPort)
{
    QList<Endpoint> list = ReadEndpoints(store, key, defaultPort);
    // The list is written back only when something was removed; otherwise any malformed entries in
    // the file stay in place.
    if (list.removeAll(endpoint) > 0)
        WriteEndpoints(store, key, list);
}

int ReadInt(const QSettings& store, const QString& key, int min, int max, int fallback)
{
    bool ok = false;
    // ok is false for an absent key or non-numeric text such as "abc". For friendsCheckMinutes (2
    // to 240, default 5), a stored "1" is out of range and gives 5.
    const int value = store.value(key).toInt(&ok);
    return ok && value >= min && value <= max ? value : fallback;
}

} // namespace

void StoreChoice(QSettings& store, const QString& key, const QVariant& value,
                 const QVariant& fallback)
{
    if (IsDefault(value, fallback))
        store.remove(key);
    else
        store.setValue(key, value);
}

BrowserSettings::BrowserSettings(QSettings& store) : m_store(store) {}

void BrowserSettings::forgetDefaults()
{
    for (const auto& [key, fallback] : Defaults()) {
        // Only keys that exist are compared and removed, so keys the player never set are left
        // alone.
        if (m_store.contains(key) && IsDefault(m_store.value(key), fallback))
            m_store.remove(key);
    }
}

QList<Endpoint> BrowserSettings::defaultMasters()
{
    return {{QStringLiteral("master.quakeworld.nu"), kDefaultMasterPort},
            {QStringLiteral("master.quakeservers.net"), kDefaultMasterPort},
            {QStringLiteral("qwmaster.fodquake.net"), kDefaultMasterPort}};
}

QList<Endpoint> BrowserSettings::masters() const
{
    // A present key is read as given even when none of its entries parse, which gives an empty
    // list, not the defaults.
    if (!m_store.contains(QStringLiteral("masters")))
        return defaultMasters();
    return ReadEndpoints(m_store, QStringLiteral("masters"), kDefaultMasterPort);
}

void BrowserSettings::setMasters(const QList<Endpoint>& masters)
{
    // The comparison is by text and order, so storing exactly the default list removes the key,
    // while the same masters in another order are kept.
    StoreChoice(m_store, QStringLiteral("masters"), EndpointTexts(masters),
                EndpointTexts(defaultMasters()));
}

int BrowserSettings::timeoutMs() const
{
    // A value outside kMinTimeoutMs to kMaxTimeoutMs, or one that is not a number, reads as
    // kDefaultTimeoutMs.
    return ReadInt(m_store, QStringLiteral("timeoutMs"), kMinTimeoutMs, kMaxTimeoutMs,
                   kDefaultTimeoutMs);
}

void BrowserSettings::setTimeoutMs(int timeoutMs)
{
    StoreChoice(m_store, QStringLiteral("timeoutMs"), timeoutMs, kDefaultTimeoutMs);
}

QString BrowserSettings::gameDir() const
{
    // An absent key gives an invalid QVariant, whose text is empty, the same as the default that
    // setGameDir removes.
    return m_store.value(QStringLiteral("gameDir")).toString();
}

void BrowserSettings::setGameDir(const QString& dir)
{
    StoreChoice(m_store, QStringLiteral("gameDir"), dir, QString());
}

QString BrowserSettings::playerName() const
{
    return m_store.value(QStringLiteral("playerName")).toString();
}

void BrowserSettings::setPlayerName(const QString& name)
{
    StoreChoice(m_store, QStringLiteral("playerName"), name, QString());
}

QString BrowserSettings::team() const
{
    return m_store.value(QStringLiteral("team")).toString();
}

void BrowserSettings::setTeam(const QString& team)
{
    StoreChoice(m_store, QStringLiteral("team"), team, QString());
}

bool BrowserSettings::spectator() const
{
    // The default passed to value() has to match the fallback in setSpectator, or removing the key
    // would change what is read back.
    return m_store.value(QStringLiteral("spectator"), false).toBool();
}

void BrowserSettings::setSpectator(bool spectator)
{
    StoreChoice(m_store, QStringLiteral("spectator"), spectator, false);
}

bool BrowserSettings::joinRunningGame() const
{
    // This reads true when the key is absent, matching the true fallback in setJoinRunningGame.
    return m_store.value(QStringLiteral("beside/joinRunningGame"), true).toBool();
}

void BrowserSettings::setJoinRunningGame(bool on)
{
    StoreChoice(m_store, QStringLiteral("beside/joinRunningGame"), on, true);
}

bool BrowserSettings::friendsCheck() const
{
    return m_store.value(QStringLiteral("beside/friendsCheck"), false).toBool();
}

void BrowserSettings::setFriendsCheck(bool on)
{
    StoreChoice(m_store, QStringLiteral("beside/friendsCheck"), on, false);
}

int BrowserSettings::friendsCheckMinutes() const
{
    return ReadInt(m_store, QStringLiteral("beside/friendsCheckMinutes"), kMinFriendsCheckMinutes,
                   kMaxFriendsCheckMinutes, kDefaultFriendsCheckMinutes);
}

void BrowserSettings::setFriendsCheckMinutes(int minutes)
{
    StoreChoice(m_store, QStringLiteral("beside/friendsCheckMinutes"), minutes,
                kDefaultFriendsCheckMinutes);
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
    // The cap applies on reading too, so a hand-edited list longer than kRecentServers shows only
    // its first entries.
    return ReadEndpoints(m_store, QStringLiteral("recent"), kDefaultServerPort)
        .mid(0, kRecentServers);
}

void BrowserSettings::addRecent(const Endpoint& server)
{
    // Starting from recent() means entries past the cap, malformed ones and repeats are dropped
    // from the file on the next write.
    QList<Endpoint> list = recent();
    // Removing before prepending moves a server already listed to the front: adding B to [A, B, C]
    // gives [B, A, C]. With a full list and a new server, the oldest entry falls off the end.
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
        // The first spelling wins: ["Bob ", "bob"] gives ["Bob"].
        if (!trimmed.isEmpty() && !names.contains(trimmed, Qt::CaseInsensitive))
            names.append(trimmed);
    }
    return names;
}

void BrowserSettings::setFriends(const QStringList& names)
{
    // The names are stored as given; trimming and removing repeats happen only when friends()
    // reads them back.
    StoreChoice(m_store, QStringLiteral("friends"), names, QStringList());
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
    // Each bound is checked on its own, so an out-of-range maxProxies falls back to its default
    // without affecting thresholdMs.
    settings.maxProxies = ReadInt(m_store, QStringLiteral("routes/maxProxies"), 0, kMaxRouteProxies,
                                  defaults.maxProxies);
    settings.thresholdMs = ReadInt(m_store, QStringLiteral("routes/thresholdMs"), 0,
                                   kMaxRouteThresholdMs, defaults.thresholdMs);
    // Only numeric addresses can match the proxies of a list.
    for (const Endpoint& proxy :
         ReadEndpoints(m_store, QStringLiteral("routes/excludedProxies"), kDefaultProxyPort)) {
        // An entry for which NumericAddress gives nothing stays in the file but is left out of
        // settings.excluded.
        if (const std::optional<ServerAddress> address = NumericAddress(proxy))
            settings.excluded.append(*address);
    }
    return settings;
}

void BrowserSettings::setMaxRouteProxies(int maxProxies)
{
    // The fallback comes from RouteSettings, the same source Defaults() and routeSettings() use,
    // so all three agree on the default.
    StoreChoice(m_store, QStringLiteral("routes/maxProxies"), maxProxies,
                RouteSettings().maxProxies);
}

void BrowserSettings::setRouteThresholdMs(int thresholdMs)
{
    StoreChoice(m_store, QStringLiteral("routes/thresholdMs"), thresholdMs,
                RouteSettings().thresholdMs);
}

void BrowserSettings::setProxyExcluded(ServerAddress proxy, bool excluded)
{
    // The proxy is written as dotted text, so AddEndpoint and RemoveEndpoint compare it with
    // entries that ParseEndpoint reads back in the same form.
    const Endpoint endpoint{QHostAddress(proxy.ip).toString(), proxy.port};
    if (excluded)
        AddEndpoint(m_store, QStringLiteral("routes/excludedProxies"), endpoint, kDefaultProxyPort);
    else
        RemoveEndpoint(m_store, QStringLiteral("routes/excludedProxies"), endpoint,
                       kDefaultProxyPort);
}

} // namespace fenmarch
