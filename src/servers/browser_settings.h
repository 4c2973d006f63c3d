#pragma once

#include "servers/endpoint.h"
#include "servers/route_finder.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSettings;
class QVariant;

namespace fenmarch {

inline constexpr int kRecentServers = 20;
// The port a proxy in the preferences has when none is given: the one proxies usually use.
inline constexpr quint16 kDefaultProxyPort = 30000;
inline constexpr int kMaxRouteThresholdMs = 1000;
// How often, in minutes, the masters are asked in the background for where friends play.
inline constexpr int kDefaultFriendsCheckMinutes = 5;
inline constexpr int kMinFriendsCheckMinutes = 2;
inline constexpr int kMaxFriendsCheckMinutes = 240;

// Stores `value` under `key`, or removes the key when `value` is the default `fallback`: the
// file keeps only what the player chose, so that a new default reaches everyone else.
void StoreChoice(QSettings& store, const QString& key, const QVariant& value,
                 const QVariant& fallback);

// The server browser's preferences, kept with QSettings in the user's configuration
// directory (QSettings::IniFormat, UserScope, "fenmarch", "fenmarch-servers"), never in the
// launcher's settings file. Tests hand in a QSettings on a file of their own.
class BrowserSettings {
public:
    explicit BrowserSettings(QSettings& store);

    // Every setter removes a key set to its default. This removes those that hold their
    // default from an earlier version, which stored defaults too.
    void forgetDefaults();

    static QList<Endpoint> defaultMasters();
    QList<Endpoint> masters() const; // the defaults until the player sets a list
    void setMasters(const QList<Endpoint>& masters);
    int timeoutMs() const;
    void setTimeoutMs(int timeoutMs);

    QString gameDir() const; // the directory that holds id1; empty until chosen
    void setGameDir(const QString& dir);
    QString playerName() const;
    void setPlayerName(const QString& name);
    QString team() const;
    void setTeam(const QString& team);
    bool spectator() const;
    void setSpectator(bool spectator);

    QList<Endpoint> favourites() const;        // in the order they were added
    void addFavourite(const Endpoint& server); // a favourite already there is not repeated
    void removeFavourite(const Endpoint& server);
    QList<Endpoint> recent() const; // the last servers joined, newest first, at most 20
    void addRecent(const Endpoint& server);
    void removeRecent(const Endpoint& server);

    // The names of the player's friends (key "friends", a string list that may be edited by
    // hand): trimmed, without empty names or repeats that differ only in letter case.
    QStringList friends() const;
    void setFriends(const QStringList& names);

    // The player's own proxies, asked on every refresh with routes on, in the order added
    // (key "proxies").
    QList<Endpoint> proxies() const;
    void addProxy(const Endpoint& proxy); // a proxy already there is not repeated
    void removeProxy(const Endpoint& proxy);
    // How routes through proxies are chosen: "routes/maxProxies" (0 to kMaxRouteProxies,
    // default 2; 0 turns routes off), "routes/thresholdMs" (0 to kMaxRouteThresholdMs,
    // default 10) and "routes/excludedProxies" (numeric "a.b.c.d:port" texts). A value out
    // of range counts as the default.
    RouteSettings routeSettings() const;
    void setMaxRouteProxies(int maxProxies);
    void setRouteThresholdMs(int thresholdMs);
    void setProxyExcluded(ServerAddress proxy, bool excluded);

    // Beside the game: whether a Join hands the server to a game already running through its
    // command pipe ("beside/joinRunningGame", default on), whether the masters are asked in
    // the background for friends who start playing ("beside/friendsCheck", default off), and
    // every how many minutes ("beside/friendsCheckMinutes", kMinFriendsCheckMinutes to
    // kMaxFriendsCheckMinutes, default kDefaultFriendsCheckMinutes).
    bool joinRunningGame() const;
    void setJoinRunningGame(bool on);
    bool friendsCheck() const;
    void setFriendsCheck(bool on);
    int friendsCheckMinutes() const;
    void setFriendsCheckMinutes(int minutes);

    // The window keeps its own state (geometry, header, filters) in the same store.
    QSettings& store() { return m_store; }

private:
    QSettings& m_store;
};

} // namespace fenmarch
