#include "farm_process.h"
#include "servers/host_resolver.h"
#include "servers/query_thread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSemaphore>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <time.h>

namespace fenmarch {
namespace {

using testing::FarmProcess;

// The N of the "status N" every server and proxy is asked: serverinfo, players, spectators,
// the team field and the QTV streams.
constexpr const char* kStatusFlags = "55";
// Longer than any refresh here takes on a machine however busy: only a hung one takes this long.
constexpr qint64 kHangGuardMs = 30000;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "server_query_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Resolves "farm.test" to 127.0.0.1 and fails every other name, without any name query.
class FakeResolver final : public HostResolver {
public:
    void lookup(const QString& host, QObject* context, Callback done) override
    {
        QTimer::singleShot(5, context, [host, done] {
            if (host == QLatin1String("farm.test"))
                done(QHostAddress(QHostAddress::LocalHost), QString());
            else
                done(QHostAddress(), QStringLiteral("Host %1 not found").arg(host));
        });
    }
};

// Everything one refresh reported.
struct Outcome {
    QList<ServerInfo> listed;
    QList<ServerInfo> updated;
    QList<ServerInfo> unresolved;
    QStringList failed;                      // "endpoint: reason"
    QList<std::pair<QString, int>> answered; // masters and what they added
    int finished = 0;
    qint64 wallMs = 0;
    QHash<QString, qint64> deliveredMs; // by address: when each server came, from the start
    qint64 longestHoldNs = 0;           // the most thread CPU time between two probe ticks
    qint64 longestGapMs = 0;            // the longest wall time between two probe ticks

    QSet<QString> addresses(ServerStatus status) const
    {
        QSet<QString> set;
        for (const ServerInfo& info : updated)
            if (info.status == status)
                set.insert(info.address);
        return set;
    }
};

qint64 ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Outcome Refresh(const ServerQuery::Request& request, const std::function<void()>& started = {})
{
    EnsureApplication();
    ServerQuery query(std::make_unique<FakeResolver>());
    Outcome outcome;
    QEventLoop loop;
    QElapsedTimer wall;
    QObject::connect(&query, &ServerQuery::serversListed,
                     [&](const QList<ServerInfo>& servers) { outcome.listed += servers; });
    QObject::connect(&query, &ServerQuery::serversUpdated, [&](const QList<ServerInfo>& servers) {
        for (const ServerInfo& info : servers) {
            (info.address.isEmpty() ? outcome.unresolved : outcome.updated).append(info);
            outcome.deliveredMs.insert(info.address, wall.elapsed());
        }
    });
    QObject::connect(&query, &ServerQuery::sourceFailed, [&](const QString& e, const QString& r) {
        outcome.failed.append(e + ": " + r);
    });
    QObject::connect(&query, &ServerQuery::masterAnswered, [&](const QString& master, int added) {
        outcome.answered.append({master, added});
    });
    QObject::connect(&query, &ServerQuery::finished, [&] {
        ++outcome.finished;
        loop.quit();
    });

    // A probe that should run every 2 ms: how long was the thread kept from it?
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceProbe;
    qint64 cpuAtProbe = ThreadCpuNs();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 cpu = ThreadCpuNs();
        outcome.longestHoldNs = std::max(outcome.longestHoldNs, cpu - cpuAtProbe);
        outcome.longestGapMs = std::max(outcome.longestGapMs, sinceProbe.restart());
        cpuAtProbe = cpu;
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    wall.start();
    sinceProbe.start();
    probe.start(2);
    query.start(request);
    EXPECT_TRUE(query.isRunning());
    if (started)
        started();
    loop.exec();
    outcome.wallMs = wall.elapsed();
    EXPECT_FALSE(query.isRunning());
    return outcome;
}

QSet<QString> Addresses(const QList<Endpoint>& endpoints)
{
    QSet<QString> set;
    for (const Endpoint& endpoint : endpoints)
        set.insert(endpoint.toString());
    return set;
}

// Each server listed once, and final once.
void ExpectEachServerOnce(const Outcome& outcome, const QSet<QString>& expected)
{
    QStringList listed, updated;
    for (const ServerInfo& info : outcome.listed)
        listed.append(info.address);
    for (const ServerInfo& info : outcome.updated)
        updated.append(info.address);
    EXPECT_EQ(listed.size(), expected.size());
    EXPECT_EQ(updated.size(), expected.size());
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(QSet<QString>(updated.begin(), updated.end()), expected);
}

// Masters flood empty lists for 30 s, which does not keep the refresh open; the first is given
// under two names. Servers of today, old ones and proxies, all asked with the same flags.
TEST(ServerQuery, ListsEveryServerOfSeveralMastersOnceAndReportsTheSilentOne)
{
    FarmProcess farm({"--servers", "40", "--seed", "7", "--delay", "5-60", "--masters", "3",
                      "--silent-masters", "1", "--junk-entries", "--entries-per-datagram", "7",
                      "--old-percent", "20", "--proxies", "2", "--master-flood", "30"});
    ASSERT_TRUE(farm.ready());
    ServerQuery::Request request;
    request.masters = farm.masters;
    request.masters.prepend({"farm.test", farm.masters[0].port}); // through the resolver
    request.masters.append({"nowhere.test", 27000});
    request.servers = {farm.servers[0], {"bad.test", 27500}};
    request.timeoutMs = 600;
    const Outcome outcome = Refresh(request);

    EXPECT_EQ(outcome.finished, 1);
    // The lists end 600 ms after the masters were asked, not with the 30 s flood.
    EXPECT_LT(outcome.wallMs, 15000);
    ExpectEachServerOnce(outcome, Addresses(farm.servers + farm.proxies));
    EXPECT_EQ(outcome.addresses(ServerStatus::Up), Addresses(farm.servers + farm.proxies));
    EXPECT_EQ(outcome.listed[0].queriedAs, farm.servers[0].toString()); // asked directly
    ASSERT_EQ(outcome.unresolved.size(), 1);
    EXPECT_EQ(std::tie(outcome.unresolved[0].queriedAs, outcome.unresolved[0].problem),
              std::tuple("bad.test:27500", "Host bad.test not found"));
    EXPECT_EQ(outcome.failed,
              (QStringList{"nowhere.test:27000: Host nowhere.test not found",
                           "bad.test:27500: Host bad.test not found",
                           farm.masters[2].toString() + ": no answer within 600 ms"}));
    ASSERT_EQ(outcome.answered.size(), 3);
    EXPECT_EQ(outcome.answered[0].second + outcome.answered[1].second + outcome.answered[2].second,
              39 + 2);

    int players = 0, spectators = 0;
    for (const ServerInfo& info : outcome.updated) {
        EXPECT_GE(info.ping, 5) << info.address.toStdString();
        EXPECT_FALSE(info.name.isEmpty());
        EXPECT_GE(info.maxPlayers, 2); // duel servers have two slots
        EXPECT_EQ(info.proxy, farm.proxies.contains(*ParseEndpoint(info.address, 1)));
        players += info.players;
        spectators += info.spectators;
        const auto bots = std::count_if(info.playerList.cbegin(), info.playerList.cend(),
                                        [](const PlayerInfo& p) { return p.bot; });
        EXPECT_EQ(info.playerList.size() - bots,
                  info.proxy ? info.playerList.size() : info.players + info.spectators);
    }
    EXPECT_EQ(players, farm.players);
    EXPECT_EQ(spectators, farm.spectators);
    const QString ending = farm.stop();
    EXPECT_TRUE(ending.contains(QStringLiteral("status flags asked: %1\n").arg(kStatusFlags)))
        << ending.toStdString();
}

// Each server as its behaviour and delay allow: Up with a ping from its delay, or Timeout with
// the reason (a retry answers only the query sent after half the timeout); a damaged one may
// be either. One that answered the retry alone is timed by the pings that follow, not from the
// first query half a timeout before.
void ExpectFarmOutcome(const Outcome& outcome, const FarmProcess& farm, int timeoutMs)
{
    QHash<QString, ServerInfo> found;
    for (const ServerInfo& info : outcome.updated)
        found.insert(info.address, info);
    for (const testing::FarmServer& server : farm.serverDetails) {
        const ServerInfo info = found.value(server.endpoint.toString());
        SCOPED_TRACE((server.behaviour + ' ' + QString::number(server.delayMs)).toStdString());
        const bool up = server.behaviour != "silent" &&
                        server.delayMs < (server.behaviour == "retry" ? timeoutMs / 2 : timeoutMs);
        EXPECT_TRUE(server.behaviour == "damaged" || up == (info.status == ServerStatus::Up));
        EXPECT_EQ(info.problem, info.status == ServerStatus::Up
                                    ? QString()
                                    : QStringLiteral("no answer within %1 ms").arg(timeoutMs));
        EXPECT_GE(info.ping, info.status == ServerStatus::Up ? server.delayMs : -1);
        if (server.behaviour == "retry" && info.status == ServerStatus::Up) {
            EXPECT_LT(info.ping, timeoutMs / 2);
        }
    }
}

// The first server answers after 520 ms, after the retry; the second ignores the first query
// and answers the retry in 10 ms: neither reply shows which query it answers.
TEST(ServerQuery, RetriesTimesOutAndDropsDamagedAndStrayReplies)
{
    FarmProcess farm({"--servers", "60", "--seed", "1", "--delay", "5-40", "--silent-percent", "10",
                      "--retry-percent", "20", "--damaged-percent", "30", "--stray", "--delays",
                      "520,10"});
    ASSERT_TRUE(farm.ready());
    ASSERT_EQ(farm.serverDetails[0].behaviour + farm.serverDetails[1].behaviour, "answersretry");
    const Outcome outcome = Refresh({farm.masters, {}, kDefaultTimeoutMs});
    // The stray sender's port was never asked and never shows up.
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    ExpectFarmOutcome(outcome, farm, kDefaultTimeoutMs);
    EXPECT_GE(outcome.wallMs, kDefaultTimeoutMs);
    EXPECT_LT(outcome.wallMs, kHangGuardMs);
}

// A server that answers only the retry is timed again by three pings, each answered 400, 0
// and 400 ms later than its delay: the lowest round trip counts, not the first nor the last.
TEST(ServerQuery, FollowUpPingsKeepTheLowestRoundTrip)
{
    FarmProcess farm({"--servers", "1", "--retry-percent", "100", "--delay", "10-10",
                      "--ping-jitter", "400,0,400"});
    ASSERT_TRUE(farm.ready());
    const Outcome outcome = Refresh({farm.masters, {}, 2000});
    ASSERT_EQ(outcome.updated.size(), 1);
    EXPECT_EQ(outcome.updated[0].status, ServerStatus::Up);
    EXPECT_GE(outcome.updated[0].ping, 10);
    EXPECT_LT(outcome.updated[0].ping, 10 + 400);
}

// Servers with QTV streams come with the viewers they name when asked `qtvusers` after their
// status; one that never answers it comes without them once half the timeout has passed. The
// streams' addresses are checked, and relays are told apart. A server asked alone, as the
// selected one is, gets its viewers the same way.
TEST(ServerQuery, DeliversStreamsWithTheirViewersAndRelaysApart)
{
    FarmProcess farm({"--servers", "5", "--qtv", "--delays", "5,5,5,5,5"});
    ASSERT_TRUE(farm.ready());
    ASSERT_EQ(farm.streamServers.size(), 4);
    QList<Endpoint> relays;
    for (const testing::FarmServer& relay : farm.relays)
        relays.append(relay.endpoint);
    const int timeoutMs = 1000;
    const Outcome outcome = Refresh({farm.masters, {}, timeoutMs});
    ExpectEachServerOnce(outcome, Addresses(farm.servers + relays));
    QHash<QString, ServerInfo> found;
    for (const ServerInfo& info : outcome.updated)
        found.insert(info.address, info);
    auto names = [](const QtvStream& stream) {
        QStringList names;
        for (const QtvViewer& viewer : stream.viewerList)
            names.append(viewer.name);
        return names.join(',');
    };
    const QString relayPort = QString::number(relays[0].port);

    const ServerInfo watched = found[farm.streamServers[0].endpoint.toString()];
    ASSERT_EQ(watched.streams.size(), 2);
    EXPECT_EQ(std::tie(watched.streams[0].id, watched.streams[0].title, watched.streams[0].address,
                       watched.streams[0].viewers),
              std::tuple(1, "Heronry Final: reed vs heron", "3@127.0.0.1:" + relayPort, 3));
    EXPECT_EQ(names(watched.streams[0]), "bittern,grebe,snipe");
    EXPECT_EQ(watched.streams[0].viewerList[1].rawName, "\xE7\xF2\xE5\xE2\xE5");
    EXPECT_EQ(names(watched.streams[1]), "");
    const ServerInfo noAddress = found[farm.streamServers[1].endpoint.toString()];
    ASSERT_EQ(noAddress.streams.size(), 1);
    EXPECT_EQ(std::tie(noAddress.streams[0].address, noAddress.streams[0].viewers),
              std::tuple("", 2));
    EXPECT_EQ(names(noAddress.streams[0]), "teal,coot");
    const ServerInfo silent = found[farm.streamServers[2].endpoint.toString()];
    ASSERT_EQ(silent.streams.size(), 1);
    EXPECT_TRUE(silent.streams[0].viewerList.isEmpty());
    EXPECT_GE(outcome.deliveredMs[silent.address], timeoutMs / 2);
    // Delivered with its viewers' answer, not held for the silent one's half timeout.
    EXPECT_LT(outcome.deliveredMs[watched.address], outcome.deliveredMs[silent.address]);
    const ServerInfo many = found[farm.streamServers[3].endpoint.toString()];
    EXPECT_EQ(std::tuple(many.streams.size(), many.streamCount), std::tuple(kMaxStreamsKept, 10));
    QStringList addresses;
    for (const QtvStream& stream : many.streams)
        addresses.append(stream.address);
    EXPECT_EQ(addresses.join(',').count('@'), 2) << addresses.join(',').toStdString();
    EXPECT_EQ(many.streams[0].viewerList.size(), kMaxViewersKept);

    EXPECT_TRUE(found[farm.servers[4].toString()].streams.isEmpty());
    for (const Endpoint& relay : relays) {
        const ServerInfo info = found[relay.toString()];
        EXPECT_TRUE(info.relay && !info.proxy) << relay.toString().toStdString();
        EXPECT_EQ(std::tie(info.mode, info.players, info.spectators), std::tuple("qtv", 0, 0));
    }
    for (const ServerInfo& info : outcome.updated)
        EXPECT_EQ(info.relay, relays.contains(*ParseEndpoint(info.address, 1)));

    const Outcome alone = Refresh({{}, {farm.streamServers[0].endpoint}, timeoutMs});
    ASSERT_EQ(alone.updated.size(), 1);
    ASSERT_EQ(alone.updated[0].streams.size(), 2);
    EXPECT_EQ(names(alone.updated[0].streams[0]), "bittern,grebe,snipe");
}

TEST(ServerQuery, StopEndsTheRefreshAtOnce)
{
    EnsureApplication();
    FarmProcess farm({"--servers", "200", "--delay", "50-100"});
    ASSERT_TRUE(farm.ready());
    ServerQuery query;
    int finished = 0, updates = 0;
    QObject::connect(&query, &ServerQuery::finished, [&] { ++finished; });
    QObject::connect(&query, &ServerQuery::serversUpdated, [&] { ++updates; });
    query.start({farm.masters, {}, 1000});
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    query.stop();
    EXPECT_EQ(finished, 1);
    const int before = updates;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(updates, before);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(query.isRunning());
}

// A server 200 ms away is 30 ms through a proxy 10 ms away that reports 20 ms to it, until the
// proxy is excluded after the refresh; the graph delivered gives the same route. With routes
// off no proxy is asked for its pingstatus.
TEST(ServerQuery, FindsTheRouteThroughAFasterProxyAndAsksProxiesOnlyWithRoutesOn)
{
    EnsureApplication();
    FarmProcess farm({"--servers", "1", "--delay", "200-200", "--proxies", "1", "--proxy-delay",
                      "10", "--proxy-reports", "20-20"});
    ASSERT_TRUE(farm.ready());
    const ServerAddress server{0x7F000001, farm.servers[0].port},
        proxy{0x7F000001, farm.proxies[0].port};
    ServerQuery query(std::make_unique<FakeResolver>());
    QHash<quint64, ServerRoute> routes;
    QStringList reports;
    RouteGraph graph;
    QObject::connect(&query, &ServerQuery::routeGraphChanged,
                     [&](const RouteGraph& latest) { graph = latest; });
    QObject::connect(&query, &ServerQuery::proxyResolved, [&](const QString& e, ServerAddress a) {
        reports.append(e + " is " + a.toString());
    });
    QObject::connect(&query, &ServerQuery::routesChanged, [&](const QList<ServerRoute>& changed) {
        for (const ServerRoute& route : changed)
            routes.insert(route.server.key(), route);
    });
    QObject::connect(&query, &ServerQuery::proxyReported, [&](const QString& from, int entries) {
        reports.append(from + ' ' + QString::number(entries));
    });
    QEventLoop loop;
    QObject::connect(&query, &ServerQuery::finished, &loop, &QEventLoop::quit);
    query.start({farm.masters, {}, kDefaultTimeoutMs, RouteSettings()});
    loop.exec();

    const ServerRoute route = routes.value(server.key());
    EXPECT_TRUE(route.viaProxies);
    EXPECT_EQ(route.best.proxies, QList<ServerAddress>{proxy});
    EXPECT_GE(route.directPing, 200);
    ASSERT_EQ(route.best.legPings.size(), 2);
    EXPECT_GE(route.best.legPings[0], 10);
    EXPECT_EQ(route.best.legPings[1], 20);
    ASSERT_TRUE(routes.contains(proxy.key()));
    EXPECT_FALSE(routes.value(proxy.key()).viaProxies);
    EXPECT_EQ(reports, QStringList{proxy.toString() + " 1"});
    EXPECT_EQ(graph.routesTo(server, {}, 5), QList<ProxyRoute>{route.best});
    query.setRouteSettings({2, 10, {proxy}});
    EXPECT_FALSE(routes.value(server.key()).viaProxies);

    // A list without the proxy (Favourites, say) goes through it when it is known, and does
    // not show it.
    routes.clear();
    QList<ServerInfo> updated;
    QObject::connect(&query, &ServerQuery::serversUpdated,
                     [&](const QList<ServerInfo>& servers) { updated += servers; });
    const Endpoint named{"farm.test", farm.proxies[0].port};
    query.start({{}, {farm.servers[0]}, kDefaultTimeoutMs, RouteSettings(), {named}});
    loop.exec();
    EXPECT_TRUE(reports.contains(named.toString() + " is " + proxy.toString()));
    EXPECT_EQ(routes.value(server.key()).best.proxies, QList<ServerAddress>{proxy});
    EXPECT_EQ(routes.keys(), QList<quint64>{server.key()});
    ASSERT_EQ(updated.size(), 1);

    routes.clear();
    query.start({farm.masters, {}, kDefaultTimeoutMs, RouteSettings::off(), farm.proxies});
    loop.exec();
    EXPECT_TRUE(routes.isEmpty());
    EXPECT_TRUE(farm.stop().contains("pingstatus queries: 2 to proxies, 0 elsewhere"));
}

// 5,000 servers, of which 5 % never answer. Prints the most thread CPU time spent between the
// ticks of a 2 ms probe, which scripts/benchmark-servers.sh holds to its target. Meanwhile a
// QueryThread asks one server, as the window asks the selected one: each gets its own answers.
// Its second start() replaces a first that has listed its server: each start() ends once, and
// only the second one's signals are current.
TEST(ServerQuery, FiveThousandServersBesideASingleQuery)
{
    FarmProcess farm({"--servers", "5000", "--delay", "5-150", "--silent-percent", "5"});
    ASSERT_TRUE(farm.ready());
    EnsureApplication();
    QSemaphore listed;
    QList<ServerInfo> current, replaced; // what the single query listed and updated
    int queryEnds = 0, threadEnds = 0;
    QueryThread single(std::make_unique<FakeResolver>());
    const auto keep = [&](const QList<ServerInfo>& servers) {
        (single.isCurrent() ? current : replaced) += servers;
    };
    QObject::connect(single.query(), &ServerQuery::serversListed, &single, keep);
    QObject::connect(single.query(), &ServerQuery::serversUpdated, &single, keep);
    QObject::connect(single.query(), &ServerQuery::finished, &single, [&] { ++queryEnds; });
    QObject::connect(&single, &QueryThread::finished, [&] { ++threadEnds; });
    QObject::connect(
        single.query(), &ServerQuery::serversListed, single.query(), [&] { listed.release(); },
        Qt::DirectConnection);
    const testing::FarmServer first = farm.serverDetails[0], selected = farm.serverDetails[1];
    const Outcome outcome = Refresh({farm.masters, {}, kDefaultTimeoutMs}, [&] {
        single.start({{}, {first.endpoint}, 1000});
        EXPECT_TRUE(listed.tryAcquire(1, 5000));
        single.start({{}, {selected.endpoint}, 1000});
    });
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    EXPECT_EQ(outcome.addresses(ServerStatus::Timeout).size(), 250);
    std::printf("5000 servers: %lld ms in all, longest hold %.1f ms of thread time, longest "
                "probe gap %lld ms\n",
                outcome.wallMs, outcome.longestHoldNs / 1e6, outcome.longestGapMs);
    QEventLoop loop;
    QObject::connect(&single, &QueryThread::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    if (single.isRunning())
        loop.exec();
    QCoreApplication::processEvents(); // the signals queued with the end
    EXPECT_EQ(std::pair(queryEnds, threadEnds), std::pair(2, 1));
    ASSERT_FALSE(replaced.isEmpty());
    for (const ServerInfo& info : replaced)
        EXPECT_EQ(info.address, first.endpoint.toString());
    ASSERT_EQ(current.size(), 2); // listed, then final
    EXPECT_EQ(current[0].address + current[1].address, selected.endpoint.toString().repeated(2));
    EXPECT_EQ(current[1].status == ServerStatus::Up, selected.behaviour == "answers");
}

} // namespace
} // namespace fenmarch
