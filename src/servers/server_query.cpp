#include "servers/server_query.h"

#include "servers/host_resolver.h"
#include "servers/location_database.h"
#include "servers/ping_status.h"
#include "servers/route_tracker.h"
#include "servers/server_replies.h"
#include "servers/viewer_asks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace fenmarch {

namespace {

constexpr int kTickMs = 10;
// At most 300 datagrams per 100 ms leave the socket, so neither the network nor our own
// receive buffer is flooded by the answers.
constexpr int kSendsPerTick = 30;
// Reading stops after this long and goes on at the next tick, so that the thread is never
// held for long whatever arrives.
constexpr qint64 kReadBudgetNs = 15'000'000;
// Enough for the answers of a paced refresh (each datagram costs far more buffer than its
// payload); the kernel caps it at net.core.rmem_max.
constexpr int kReceiveBufferBytes = 4 << 20;
// A master's list may come in several datagrams: it counts as complete once it has been
// quiet this long, or at the latest a timeout after the master was first asked, whatever
// keeps arriving.
constexpr qint64 kMasterQuietMs = 150;
// A status reply that arrives after the retry was sent may answer either query: its round
// trip is measured again with up to this many pings, one at a time.
constexpr int kFollowUpPings = 3;
// No list may grow a refresh without bound.
constexpr int kMaxServers = 50000;
// Routes are computed at most this often while answers arrive.
constexpr qint64 kRoutesIntervalMs = 100;

const QByteArray kMasterQuery = QByteArrayLiteral("c\n");
// Servers that do not know the flags answer as to a plain "status".
const QByteArray kStatusQuery =
    "\xFF\xFF\xFF\xFFstatus " + QByteArray::number(kStatusQueryFlags) + '\n';
const QByteArray kPingQuery = QByteArrayLiteral("\xFF\xFF\xFF\xFFk\n");
const QByteArray kPingStatusQuery = QByteArrayLiteral("\xFF\xFF\xFF\xFFpingstatus");
const QByteArray kViewersQuery = QByteArrayLiteral("\xFF\xFF\xFF\xFFqtvusers");
constexpr QByteArrayView kMasterReplyStart("\xFF\xFF\xFF\xFF"
                                           "d");

// Whole milliseconds, cut down: a reply after 10.9 ms to a server 10 ms away shows 10.
int RoundTripMs(qint64 sentNs, qint64 receivedNs)
{
    return static_cast<int>((receivedNs - sentNs) / 1'000'000);
}

} // namespace

struct ServerQuery::Private {
    struct Master {
        Endpoint endpoint;
        enum State { Resolving, Waiting, Answered, Done } state = Resolving;
        ServerAddress address;
        int attempts = 0;
        qint64 firstSentAt = 0;
        qint64 sentAt = 0;
        qint64 lastReplyAt = 0;
        int added = 0;
    };
    struct Server {
        ServerInfo info;
        ServerAddress address;
        // Querying its status, then perhaps Pinging to time an ambiguous reply, then perhaps
        // waiting for the Viewers of its streams, then Done.
        enum State { Querying, Pinging, Viewers, Done } state = Querying;
        // Send times in ns, taken before the send, so that a round trip is never short.
        int attempts = 0; // status queries sent
        qint64 firstSentNs = 0;
        int pingsSent = 0;
        qint64 pingSentNs = -1; // the ping waiting for its answer; -1 when none is
        // False until list(): a proxy asked only for the player's ping is never delivered.
        bool listed = false;
        bool awaitingViewers = false; // asked `qtvusers`, not yet answered nor overdue
    };
    // A proxy asked for its `pingstatus` answer.
    struct ProxyAsk {
        ServerAddress address;
        int attempts = 0;
        bool done = false; // answered, or silent after the retry
    };
    struct Deadline {
        int server;
        qint64 at;
        int ping = 0; // which ping of the server, for a ping's deadline
    };

    ServerQuery* q;
    std::unique_ptr<HostResolver> resolver;
    // Opened by the first start(), on the thread this query lives in, and kept.
    std::optional<LocationDatabase> location;
    std::unique_ptr<QUdpSocket> socket;
    std::unique_ptr<QUdpSocket> pingStatusSocket; // only with routes on
    std::unique_ptr<QUdpSocket> viewersSocket;    // for `qtvusers`, whose answer looks like status
    QTimer tick; // a child of q, so that it moves to q's thread with it
    QElapsedTimer clock;
    quint64 generation = 0;
    bool running = false;
    int timeoutMs = 0;
    qint64 waitMs = 0; // per attempt: a retry after half the timeout

    std::vector<Master> masters;
    std::vector<Server> servers;
    QHash<quint64, int> serverByKey;
    std::deque<int> firstSends;
    std::deque<int> retries;
    std::deque<int> pings;
    std::deque<Deadline> firstAnswerDue;
    std::deque<Deadline> lastAnswerDue;
    std::deque<Deadline> pingAnswerDue;
    int pendingLookups = 0;
    int listedCount = 0;   // servers delivered, without the proxies asked for their ping only
    int done = 0;          // of those, the final ones
    int finishedCount = 0; // every final server
    int reportedDone = -1;
    int reportedTotal = -1;
    QList<ServerInfo> listed;
    QList<ServerInfo> updated;
    std::array<char, 65536> buffer;
    ViewerAsks viewerAsks;

    bool routing = false;
    RouteTracker routes; // kept after the refresh, for setRouteSettings()
    qint64 routesComputedAt = 0;
    std::vector<ProxyAsk> proxyAsks;
    QHash<quint64, int> proxyAskByKey;
    std::deque<int> pingStatusSends;
    std::deque<Deadline> pingStatusDue;
    int proxyAsksDone = 0;
    QList<std::pair<QString, int>> reports; // proxies that answered, with their entries
    QList<std::pair<QString, ServerAddress>> resolvedProxies; // proxies asked by name
    QList<ServerRoute> changedRoutes;
    bool routesComputed = false; // since the last delivery

    Private(ServerQuery* owner, std::unique_ptr<HostResolver> names)
        : q(owner), resolver(std::move(names)), tick(owner)
    {
        tick.setInterval(kTickMs);
        tick.setTimerType(Qt::PreciseTimer);
    }

    void reset()
    {
        ++generation;
        tick.stop();
        socket.reset();
        pingStatusSocket.reset();
        viewersSocket.reset();
        running = false;
        routing = false;
        masters.clear();
        servers.clear();
        serverByKey.clear();
        firstSends.clear();
        retries.clear();
        pings.clear();
        firstAnswerDue.clear();
        lastAnswerDue.clear();
        pingAnswerDue.clear();
        viewerAsks.clear();
        pendingLookups = 0;
        listedCount = done = finishedCount = 0;
        reportedDone = reportedTotal = -1;
        listed.clear();
        updated.clear();
        proxyAsks.clear();
        proxyAskByKey.clear();
        pingStatusSends.clear();
        pingStatusDue.clear();
        proxyAsksDone = 0;
        reports.clear();
        resolvedProxies.clear();
        changedRoutes.clear();
        routesComputed = false;
    }

    // Calls `found` with the endpoint's address, at once for a dotted address and later for a
    // name; reports a name that cannot be resolved and calls `lost` with the reason.
    void resolve(const Endpoint& endpoint, std::function<void(const ServerAddress&)> found,
                 std::function<void(const QString&)> lost)
    {
        if (const std::optional<ServerAddress> address = NumericAddress(endpoint)) {
            found(*address);
            return;
        }
        ++pendingLookups;
        const quint64 current = generation;
        resolver->lookup(
            endpoint.host, q,
            [this, current, endpoint, found = std::move(found),
             lost = std::move(lost)](const QHostAddress& address, const QString& error) {
                if (current != generation)
                    return;
                --pendingLookups;
                if (!address.isNull()) {
                    found({address.toIPv4Address(), endpoint.port});
                    return;
                }
                lost(error);
                emit q->sourceFailed(endpoint.toString(), error);
            });
    }

    // Adds a server of the list, or with `listed` false a proxy asked only for its ping.
    bool addServer(const ServerAddress& address, const QString& queriedAs, bool listed = true)
    {
        if (const int index = serverAt(address); index >= 0)
            return listed && list(servers[static_cast<std::size_t>(index)], queriedAs);
        if (servers.size() >= kMaxServers)
            return false;
        Server server;
        server.address = address;
        server.info.address = address.toString();
        serverByKey.insert(address.key(), static_cast<int>(servers.size()));
        firstSends.push_back(static_cast<int>(servers.size()));
        Server& added = servers.emplace_back(std::move(server));
        return !listed || list(added, queriedAs);
    }

    // Makes a server part of the list: delivers it as listed, and as final when it is.
    bool list(Server& server, const QString& queriedAs)
    {
        if (server.listed)
            return false;
        server.listed = true;
        ++listedCount;
        server.info.queriedAs = queriedAs;
        ServerInfo announced;
        announced.address = server.info.address;
        announced.queriedAs = queriedAs;
        listed.append(announced);
        if (routing)
            routes.setServer(server.address, kUnknownPing);
        if (server.state == Server::Done)
            deliverFinal(server);
        return true;
    }

    // Asks a proxy for its pings to the servers, once per refresh.
    void askProxy(const ServerAddress& address)
    {
        if (!routing || proxyAskByKey.contains(address.key()))
            return;
        proxyAskByKey.insert(address.key(), static_cast<int>(proxyAsks.size()));
        pingStatusSends.push_back(static_cast<int>(proxyAsks.size()));
        proxyAsks.push_back({address});
        routes.setProxy(address, kUnknownPing);
    }

    void send(const ServerAddress& to, const QByteArray& datagram)
    {
        // A failed send (no route, say) is left to the timeout like a lost datagram.
        socket->writeDatagram(datagram, QHostAddress(to.ip), to.port);
    }

    // Reads every socket, within one time budget.
    void readReplies()
    {
        QElapsedTimer spent;
        spent.start();
        readFrom(socket.get(), spent, [this](const ServerAddress& sender, QByteArrayView datagram) {
            if (datagram.startsWith(kMasterReplyStart))
                readMasterReply(sender, datagram);
            else if (IsPingReply(datagram))
                readPingReply(sender);
            else
                readStatusReply(sender, datagram);
        });
        readFrom(pingStatusSocket.get(), spent,
                 [this](const ServerAddress& sender, QByteArrayView datagram) {
                     readPingStatusReply(sender, datagram);
                 });
        readFrom(viewersSocket.get(), spent,
                 [this](const ServerAddress& sender, QByteArrayView datagram) {
                     readViewersReply(sender, datagram);
                 });
    }

    template <typename Read>
    void readFrom(QUdpSocket* from, const QElapsedTimer& spent, const Read& read)
    {
        while (from && from->hasPendingDatagrams() && spent.nsecsElapsed() < kReadBudgetNs) {
            QHostAddress address;
            quint16 port = 0;
            const qint64 size =
                from->readDatagram(buffer.data(), qint64(buffer.size()), &address, &port);
            if (size < 0)
                break;
            bool ipv4 = false;
            const ServerAddress sender{address.toIPv4Address(&ipv4), port};
            if (ipv4)
                read(sender, QByteArrayView(buffer.data(), size));
        }
    }

    void readMasterReply(const ServerAddress& sender, QByteArrayView datagram)
    {
        const auto answers = [&sender](const Master& master) {
            return master.address == sender &&
                   (master.state == Master::Waiting || master.state == Master::Answered);
        };
        // Two names of one master (say "localhost" and "127.0.0.1") share its answer; the
        // servers count for the first.
        const auto first = std::find_if(masters.begin(), masters.end(), answers);
        if (first == masters.end())
            return;
        const std::optional<QList<ServerAddress>> list = ParseMasterReply(datagram, sender);
        if (!list)
            return;
        for (Master& master : masters) {
            if (answers(master)) {
                master.state = Master::Answered;
                master.lastReplyAt = clock.elapsed();
            }
        }
        for (const ServerAddress& address : *list)
            first->added += addServer(address, QString()) ? 1 : 0;
    }

    // The index of the server at `sender`, or -1 when it is not a server of this refresh.
    int serverAt(const ServerAddress& sender) const { return serverByKey.value(sender.key(), -1); }

    void readStatusReply(const ServerAddress& sender, QByteArrayView datagram)
    {
        const int index = serverAt(sender);
        if (index < 0)
            return;
        Server& server = servers[static_cast<std::size_t>(index)];
        if (server.state != Server::Querying || server.attempts == 0 ||
            !ParseStatusReply(datagram, &server.info))
            return;
        server.info.status = ServerStatus::Up;
        // The server's own code, as the reply gave it, is checked against the database.
        server.info.country = CountryOfServer(*location, server.info.country.code, sender.ip);
        if (server.info.proxy)
            askProxy(server.address);
        if (viewersSocket && !server.info.streams.isEmpty() && !server.info.relay) {
            server.awaitingViewers = true;
            viewerAsks.add(index, server.address);
        }
        // Timed from the first query: never shorter than the true round trip, whichever
        // query this answers.
        server.info.ping = RoundTripMs(server.firstSentNs, clock.nsecsElapsed());
        if (server.attempts == 1) {
            finish(server);
            return;
        }
        server.state = Server::Pinging;
        pings.push_back(index);
    }

    void readPingReply(const ServerAddress& sender)
    {
        const int index = serverAt(sender);
        if (index < 0)
            return;
        Server& server = servers[static_cast<std::size_t>(index)];
        if (server.state != Server::Pinging || server.pingSentNs < 0)
            return;
        server.info.ping =
            std::min(server.info.ping, RoundTripMs(server.pingSentNs, clock.nsecsElapsed()));
        server.pingSentNs = -1;
        if (server.pingsSent == kFollowUpPings)
            finish(server);
        else
            pings.push_back(index);
    }

    void readPingStatusReply(const ServerAddress& sender, QByteArrayView datagram)
    {
        const int index = proxyAskByKey.value(sender.key(), -1);
        if (index < 0)
            return;
        ProxyAsk& ask = proxyAsks[static_cast<std::size_t>(index)];
        std::optional<QList<ProxyPing>> report;
        if (ask.done || ask.attempts == 0 || !(report = ParsePingStatusReply(datagram)))
            return;
        endAsk(ask);
        routes.setProxyReport(sender, *report);
        reports.append({sender.toString(), static_cast<int>(report->size())});
    }

    void readViewersReply(const ServerAddress& sender, QByteArrayView datagram)
    {
        const int index = viewerAsks.awaited(sender);
        if (index < 0 ||
            !ParseQtvUsersReply(datagram, &servers[static_cast<std::size_t>(index)].info))
            return;
        viewerAsks.settle(index);
        endViewerWait(index);
    }

    // The server's viewers are known, or will not be: it is final once its pings are.
    void endViewerWait(int index)
    {
        Server& server = servers[static_cast<std::size_t>(index)];
        server.awaitingViewers = false;
        if (server.state == Server::Viewers)
            finish(server);
    }

    void endAsk(ProxyAsk& ask)
    {
        ask.done = true;
        ++proxyAsksDone;
    }

    void finish(Server& server)
    {
        if (server.awaitingViewers) {
            server.state = Server::Viewers; // delivered with them, or once they are overdue
            return;
        }
        server.state = Server::Done;
        ++finishedCount;
        if (server.info.status == ServerStatus::Timeout)
            server.info.problem = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
        // Servers and proxies enter the routes with an unknown ping, which a timeout leaves.
        if (routing && server.info.status == ServerStatus::Up &&
            proxyAskByKey.contains(server.address.key()))
            routes.setProxy(server.address, server.info.ping);
        // A proxy asked only for its ping keeps its result, in case a master lists it later.
        if (server.listed)
            deliverFinal(server);
    }

    // Delivers a final server of the list, once: the refresh needs only its state from now on.
    void deliverFinal(Server& server)
    {
        if (routing && server.info.status == ServerStatus::Up)
            routes.setServer(server.address, server.info.ping);
        ++done;
        updated.append(std::exchange(server.info, {}));
    }

    void sendMasterQueries(qint64 now)
    {
        for (Master& master : masters) {
            if (master.state != Master::Waiting ||
                (master.attempts > 0 && now - master.sentAt < waitMs))
                continue;
            if (master.attempts < 2) {
                send(master.address, kMasterQuery);
                if (master.attempts++ == 0)
                    master.firstSentAt = now;
                master.sentAt = now;
            }
        }
    }

    // Returns false when a slot stopped or restarted the refresh.
    bool reportMasters(qint64 now)
    {
        const quint64 current = generation;
        for (std::size_t i = 0; i < masters.size(); ++i) {
            Master& master = masters[i];
            if (master.state == Master::Waiting && master.attempts == 2 &&
                now - master.sentAt >= waitMs) {
                master.state = Master::Done;
                emit q->sourceFailed(master.endpoint.toString(),
                                     QStringLiteral("no answer within %1 ms").arg(timeoutMs));
            } else if (master.state == Master::Answered &&
                       (now - master.lastReplyAt >= std::min(kMasterQuietMs, waitMs) ||
                        now - master.firstSentAt >= timeoutMs)) {
                master.state = Master::Done;
                emit q->masterAnswered(master.endpoint.toString(), master.added);
            }
            if (current != generation)
                return false;
        }
        return true;
    }

    void handleDeadlines(qint64 now)
    {
        while (!firstAnswerDue.empty() && firstAnswerDue.front().at <= now) {
            const int index = firstAnswerDue.front().server;
            firstAnswerDue.pop_front();
            if (servers[static_cast<std::size_t>(index)].state == Server::Querying)
                retries.push_back(index);
        }
        while (!lastAnswerDue.empty() && lastAnswerDue.front().at <= now) {
            Server& server = servers[static_cast<std::size_t>(lastAnswerDue.front().server)];
            lastAnswerDue.pop_front();
            if (server.state == Server::Querying) {
                server.info.status = ServerStatus::Timeout;
                finish(server);
            }
        }
        // An unanswered ping ends the follow-up: a late answer would be taken for the next.
        while (!pingAnswerDue.empty() && pingAnswerDue.front().at <= now) {
            const Deadline due = pingAnswerDue.front();
            pingAnswerDue.pop_front();
            Server& server = servers[static_cast<std::size_t>(due.server)];
            if (server.state == Server::Pinging && server.pingSentNs >= 0 &&
                server.pingsSent == due.ping)
                finish(server);
        }
        while (!pingStatusDue.empty() && pingStatusDue.front().at <= now) {
            const int index = pingStatusDue.front().server;
            pingStatusDue.pop_front();
            ProxyAsk& ask = proxyAsks[static_cast<std::size_t>(index)];
            if (!ask.done && ask.attempts < 2)
                pingStatusSends.push_back(index);
            else if (!ask.done)
                endAsk(ask);
        }
        for (const int index : viewerAsks.takeOverdue(now))
            endViewerWait(index);
    }

    // Retries first, then pings, then `pingstatus` and `qtvusers` queries, then first queries,
    // within one pace for all.
    void sendQueries()
    {
        for (int sent = 0; sent < kSendsPerTick; ++sent) {
            if (retries.empty() && pings.empty() && !pingStatusSends.empty()) {
                sendPingStatusQuery();
                continue;
            }
            if (retries.empty() && pings.empty() && viewerAsks.hasSends()) {
                const ServerAddress to = viewerAsks.takeSend(clock.elapsed() + waitMs);
                viewersSocket->writeDatagram(kViewersQuery, QHostAddress(to.ip), to.port);
                continue;
            }
            std::deque<int>& queue = !retries.empty() ? retries
                                     : !pings.empty() ? pings
                                                      : firstSends;
            if (queue.empty())
                break;
            const int index = queue.front();
            queue.pop_front();
            Server& server = servers[static_cast<std::size_t>(index)];
            const qint64 nowNs = clock.nsecsElapsed();
            const qint64 due = nowNs / 1'000'000 + waitMs;
            if (&queue == &pings && server.state == Server::Pinging) {
                server.pingSentNs = nowNs;
                send(server.address, kPingQuery);
                pingAnswerDue.push_back({index, due, ++server.pingsSent});
            } else if (&queue != &pings && server.state == Server::Querying) {
                if (server.attempts++ == 0)
                    server.firstSentNs = nowNs;
                send(server.address, kStatusQuery);
                (server.attempts == 1 ? firstAnswerDue : lastAnswerDue).push_back({index, due});
            }
        }
    }

    void sendPingStatusQuery()
    {
        const int index = pingStatusSends.front();
        pingStatusSends.pop_front();
        ProxyAsk& ask = proxyAsks[static_cast<std::size_t>(index)];
        if (ask.done)
            return;
        ++ask.attempts;
        pingStatusSocket->writeDatagram(kPingStatusQuery, QHostAddress(ask.address.ip),
                                        ask.address.port);
        pingStatusDue.push_back({index, clock.elapsed() + waitMs});
    }

    // Returns false when a slot stopped or restarted the refresh.
    bool deliver()
    {
        const quint64 current = generation;
        if (!listed.isEmpty())
            emit q->serversListed(std::exchange(listed, {}));
        if (current == generation && !updated.isEmpty())
            emit q->serversUpdated(std::exchange(updated, {}));
        for (const auto& [proxy, entries] : std::exchange(reports, {})) {
            if (current == generation)
                emit q->proxyReported(proxy, entries);
        }
        for (const auto& [endpoint, address] : std::exchange(resolvedProxies, {})) {
            if (current == generation)
                emit q->proxyResolved(endpoint, address);
        }
        if (current == generation && std::exchange(routesComputed, false))
            emit q->routeGraphChanged(routes.graph());
        if (current == generation && !changedRoutes.isEmpty())
            emit q->routesChanged(std::exchange(changedRoutes, {}));
        const int total = listedCount;
        if (current == generation && (done != reportedDone || total != reportedTotal)) {
            reportedDone = done;
            reportedTotal = total;
            emit q->progress(done, total);
        }
        return current == generation;
    }

    bool complete() const
    {
        return pendingLookups == 0 && finishedCount == static_cast<int>(servers.size()) &&
               proxyAsksDone == static_cast<int>(proxyAsks.size()) &&
               std::all_of(masters.cbegin(), masters.cend(),
                           [](const Master& master) { return master.state == Master::Done; });
    }

    void onTick()
    {
        readReplies();
        const qint64 now = clock.elapsed();
        sendMasterQueries(now);
        if (!reportMasters(now))
            return;
        handleDeadlines(now);
        sendQueries();
        const bool ending = complete();
        if (routing && routes.isStale() &&
            (ending || now - routesComputedAt >= kRoutesIntervalMs)) {
            changedRoutes += routes.takeChanges();
            routesComputedAt = now;
            routesComputed = true;
        }
        if (!deliver() || !ending)
            return;
        reset();
        emit q->finished();
    }
};

ServerQuery::ServerQuery(QObject* parent)
    : ServerQuery(std::make_unique<SystemHostResolver>(), parent)
{
}

ServerQuery::ServerQuery(std::unique_ptr<HostResolver> resolver, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(this, std::move(resolver)))
{
    connect(&d->tick, &QTimer::timeout, this, [this] { d->onTick(); });
}

ServerQuery::~ServerQuery() = default;

void ServerQuery::start(const Request& request)
{
    stop();
    d->reset();
    d->running = true;
    d->timeoutMs = std::max(2, request.timeoutMs);
    d->waitMs = d->timeoutMs / 2;
    d->clock.start();
    d->routes.restart(request.routes);
    if (!d->location) {
        d->location = LocationDatabase::open();
        if (!d->location->isOpen())
            emit locationUnavailable(d->location->error());
    }
    d->routesComputedAt = 0;

    d->socket = std::make_unique<QUdpSocket>(this); // a child, so that it moves with this
    if (!d->socket->bind(QHostAddress::AnyIPv4, 0)) {
        // Nothing can be asked: every source is reported, from the event loop, and the refresh
        // ends.
        const QString reason =
            QStringLiteral("cannot open a UDP socket: ") + d->socket->errorString();
        d->socket.reset();
        QTimer::singleShot(0, this, [this, reason, request, current = d->generation] {
            if (current != d->generation)
                return;
            for (const Endpoint& endpoint : request.masters + request.servers) {
                emit sourceFailed(endpoint.toString(), reason);
                if (current != d->generation)
                    return; // a slot stopped or restarted the refresh
            }
            d->reset();
            emit finished();
        });
        return;
    }
    d->socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                               QVariant(kReceiveBufferBytes));
    connect(d->socket.get(), &QUdpSocket::readyRead, this, [this] { d->readReplies(); });
    // Without a socket of its own no server is asked for its viewers: they come without them.
    if (auto viewersSocket = std::make_unique<QUdpSocket>(this);
        viewersSocket->bind(QHostAddress::AnyIPv4, 0)) {
        d->viewersSocket = std::move(viewersSocket);
        connect(d->viewersSocket.get(), &QUdpSocket::readyRead, this, [this] { d->readReplies(); });
    }
    if (request.routes.maxProxies > 0) {
        // Without a socket of their own no proxy can be asked: the refresh runs without routes.
        auto pingStatusSocket = std::make_unique<QUdpSocket>(this);
        if (pingStatusSocket->bind(QHostAddress::AnyIPv4, 0)) {
            // Fifty answers of a thousand entries each come within a few milliseconds.
            pingStatusSocket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                              QVariant(kReceiveBufferBytes));
            d->pingStatusSocket = std::move(pingStatusSocket);
            d->routing = true;
            connect(d->pingStatusSocket.get(), &QUdpSocket::readyRead, this,
                    [this] { d->readReplies(); });
        }
    }

    for (const Endpoint& endpoint : request.masters) {
        const int index = static_cast<int>(d->masters.size());
        d->masters.emplace_back().endpoint = endpoint;
        auto master = [this, index]() -> Private::Master& {
            return d->masters[static_cast<std::size_t>(index)];
        };
        d->resolve(
            endpoint,
            [master](const ServerAddress& address) {
                master().address = address;
                master().state = Private::Master::Waiting;
            },
            [master](const QString&) { master().state = Private::Master::Done; });
    }
    for (const Endpoint& endpoint : request.servers) {
        const QString queriedAs = endpoint.toString();
        d->resolve(
            endpoint,
            [this, queriedAs](const ServerAddress& address) { d->addServer(address, queriedAs); },
            [this, queriedAs](const QString& error) {
                ServerInfo unresolved;
                unresolved.queriedAs = queriedAs;
                unresolved.status = ServerStatus::Unresolved;
                unresolved.problem = error;
                d->updated.append(unresolved);
            });
    }
    for (const Endpoint& endpoint : d->routing ? request.proxies : QList<Endpoint>()) {
        d->resolve(
            endpoint,
            [this, endpoint](const ServerAddress& address) {
                d->askProxy(address);
                d->addServer(address, QString(), false);
                if (!NumericAddress(endpoint))
                    d->resolvedProxies.append({endpoint.toString(), address});
            },
            [](const QString&) {});
    }
    d->tick.start();
}

void ServerQuery::stop()
{
    if (!d->running)
        return;
    d->reset();
    emit finished();
}

bool ServerQuery::isRunning() const
{
    return d->running;
}

void ServerQuery::setRouteSettings(const RouteSettings& settings)
{
    d->routes.setSettings(settings);
    if (d->running)
        return; // computed at the next tick that may compute
    const QList<ServerRoute> changed = d->routes.takeChanges();
    if (!changed.isEmpty())
        emit routesChanged(changed);
}

} // namespace fenmarch
