#pragma once

#include "servers/endpoint.h"
#include "servers/route_finder.h"
#include "servers/server_info.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

namespace fenmarch {

class HostResolver;

inline constexpr int kDefaultTimeoutMs = 1000;
inline constexpr int kMaxTimeoutMs = 600000; // the longest a player may ask for
// What the status query asks for: serverinfo (1), players (2), spectators (4), the team field
// (16) and the QTV streams (32).
inline constexpr int kStatusQueryFlags = 1 | 2 | 4 | 16 | 32;

// One refresh of a server list: asks every master for its list and every listed or given
// server for its status, over one UDP socket, paced, on the thread it lives in and without
// ever blocking it. Results arrive as signals while the refresh runs.
//
// A master's list ends when it has been quiet for a moment, and at the latest a timeout after
// the master was first asked, so a refresh always ends. A server is asked for its status
// ("status 55": rules, players, spectators, teams and QTV streams) and asked again after half
// the timeout.
// When its reply arrives after that retry was sent, the reply cannot be matched to either
// query: the ping is then timed from the first query and measured again with up to three
// pings ("k", answered by "l"), one at a time, each given half the timeout, keeping the
// lowest. So a ping is never less than the true round trip.
//
// A server whose status lists QTV streams is then asked `qtvusers` for their viewers, once,
// from a socket of its own (the answer begins like a status reply and comes from the same
// address). It is delivered with its viewers when they come, or without them once half the
// timeout has passed since that question left.
//
// Routes through proxies, when the request asks for them (routes.maxProxies above 0): every
// known proxy (the request's, and each listed server whose status says it is a proxy, as soon
// as that is known) is asked `pingstatus` from a second socket of its own, paced with the
// status queries and asked again after half the timeout. Its answer begins like a status
// reply: each socket reads only the answers to its own queries. The player's own ping to a proxy is
// its status ping: a request's proxy that is not in the list is asked for its status too, but
// never delivered as a server (unless a master lists it later). From the pings of the player
// and the proxies' answers the routes are computed at most every 100 ms while answers arrive
// and once more before finished(); routesChanged() hands over the ones that changed. With
// routes off, nothing of this happens and no `pingstatus` is sent.
//
// Each object has its own socket and state. To ask one server alone (the selected server
// every few seconds, say), start a second ServerQuery with that server only, no masters:
// it runs beside a refresh of another object and leaves that refresh untouched. With routes
// on and the known proxies in its request it also gives that server's route, at the cost of
// two datagrams per proxy each time; with routes off it sends one status query (and perhaps
// its retry and pings) alone. The object makes no assumption about the main thread: it may
// be moved to a worker thread, where start(), stop() and setRouteSettings() are called
// (through QMetaObject::invokeMethod, say) and its signals are delivered to other threads
// queued.
class ServerQuery : public QObject {
    Q_OBJECT
public:
    struct Request {
        QList<Endpoint> masters;
        QList<Endpoint> servers; // asked directly besides the masters' lists
        int timeoutMs = kDefaultTimeoutMs;
        // Off unless maxProxies is above 0; BrowserSettings::routeSettings() gives the
        // player's.
        RouteSettings routes = RouteSettings::off();
        // Proxies to ask besides those in the list: the ones an earlier refresh of the
        // masters found, and the player's own (BrowserSettings::proxies()). Asked only with
        // routes on; a name that cannot be resolved is reported through sourceFailed().
        QList<Endpoint> proxies{}; // {} keeps -Wextra quiet where a request leaves it out
    };

    explicit ServerQuery(QObject* parent = nullptr); // resolves names with the system's resolver
    ServerQuery(std::unique_ptr<HostResolver> resolver, QObject* parent = nullptr);
    ~ServerQuery() override;

    // Starts a refresh and returns at once; a refresh still running is stopped first.
    void start(const Request& request);
    // Stops the refresh: nothing more arrives but finished().
    void stop();
    bool isRunning() const;
    // Changes how routes are chosen (hop limit, threshold, excluded proxies) for the refresh
    // running, or recomputes the routes of the last one (also after stop()) at once. The
    // routes that change come through routesChanged(). A refresh started with routes off has
    // no routes to change.
    void setRouteSettings(const RouteSettings& settings);

signals:
    // A master answered with its list; `added` counts the servers it added to this refresh.
    void masterAnswered(const QString& master, int added);
    // A master, a named server or a named proxy that cannot be resolved, or a master that did
    // not answer.
    // A server given by name that cannot be resolved also comes as an Unresolved entry.
    void sourceFailed(const QString& endpoint, const QString& reason);
    // Servers newly known to this refresh, still waiting for their status.
    void serversListed(const QList<fenmarch::ServerInfo>& servers);
    // Servers whose state is final for this refresh: Up with their status, Timeout, or
    // Unresolved (a server given by name: empty address, queriedAs the endpoint, problem the
    // reason). Delivered in batches as they arrive; each server is delivered once per
    // refresh. Unresolved entries were never listed and do not count in progress().
    void serversUpdated(const QList<fenmarch::ServerInfo>& servers);
    void progress(int done, int total);
    // With routes on: the route of each server of the list whose route, direct ping or choice
    // between them changed since the last delivery, or that is new and has a direct ping or a
    // route; servers without either are not delivered. A route's server.toString() is the
    // ServerInfo::address of its server. A server timed out directly may still have a route
    // through proxies (viaProxies is then true). Proxies of the list come too, always direct.
    void routesChanged(const QList<fenmarch::ServerRoute>& routes);
    // With routes on: a proxy ("a.b.c.d:port") answered `pingstatus` with `entries` entries,
    // once per proxy and refresh.
    void proxyReported(const QString& proxy, int entries);
    // With routes on, just before each routesChanged() of the refresh running: everything the
    // routes are computed from, for offering the player other routes than the best
    // (RouteGraph::routesTo()). A copy that shares its data until the refresh changes it.
    void routeGraphChanged(const fenmarch::RouteGraph& graph);
    // With routes on: a proxy of the request given by name ("host:port" as asked) has this
    // address.
    void proxyResolved(const QString& endpoint, fenmarch::ServerAddress address);
    // The location database could not be opened: servers come without a country unless they
    // name their own. Once per ServerQuery, during its first start().
    void locationUnavailable(const QString& reason);
    // The refresh has ended: every server answered or timed out, or stop() was called.
    void finished();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace fenmarch
