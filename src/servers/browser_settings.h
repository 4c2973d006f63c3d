#pragma once

#include "servers/endpoint.h"

#include <QList>
#include <QString>

class QSettings;

namespace fenmarch {

inline constexpr int kRecentServers = 20;

// The server browser's preferences, kept with QSettings in the user's configuration
// directory (QSettings::IniFormat, UserScope, "fenmarch", "fenmarch-servers"), never in the
// launcher's settings file. Tests hand in a QSettings on a file of their own.
class BrowserSettings {
public:
    explicit BrowserSettings(QSettings& store);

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

    // The window keeps its own state (geometry, header, filters) in the same store.
    QSettings& store() { return m_store; }

private:
    QSettings& m_store;
};

} // namespace fenmarch
