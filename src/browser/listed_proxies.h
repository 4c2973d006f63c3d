#pragma once

#include "servers/endpoint.h"

#include <QList>

class QSettings;

namespace fenmarch {

class ServerTableModel;

// The proxies the masters' list held at its last refresh, which every refresh of every list
// asks for its routes: a list of Favourites or Recent holds no proxies of its own. Kept for the
// run, and in the preferences ("routes/listedProxies") when `saved`, so that a new run finds
// routes for Favourites before the masters have answered. A run with masters of its own
// (--master) keeps its proxies to itself, as it keeps those masters.
class ListedProxies {
public:
    ListedProxies(QSettings& store, bool saved);

    const QList<Endpoint>& proxies() const { return m_proxies; }
    // Takes the proxies that answered in the masters' table once its refresh has ended. Only
    // a refresh that ran to its end has final results: a table with no server at all (no
    // master answered) or with a server still waiting (the refresh was stopped, or the window
    // closed) leaves the list as it was.
    void takeFrom(const ServerTableModel& masters);

private:
    QSettings& m_store;
    bool m_saved;
    QList<Endpoint> m_proxies;
};

} // namespace fenmarch
