#include "farm_process.h"
#include "servers/host_resolver.h"
#include "servers/server_query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <time.h>

namespace fenmarch {
namespace {

using testing::FarmProcess;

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
    QList<ServerInfo> updated;               // servers of the refresh
    QList<ServerInfo> unresolved;            // entries for names that could not be resolved
    QStringList failed;                      // "endpoint: reason"
    QList<std::pair<QString, int>> answered; // masters and what they added
    int finished = 0;
    qint64 wallMs = 0;
    qint64 longestHoldNs = 0; // the most thread CPU time between two probe ticks
    qint64 longestGapMs = 0;  // the longest wall time between two probe ticks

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

// Runs a refresh to its end; `whileRunning` is called once it has started.
Outcome Refresh(const ServerQuery::Request& request, const std::function<void()>& whileRunning = {})
{
    EnsureApplication();
    ServerQuery query(std::make_unique<FakeResolver>());
    Outcome outcome;
    QEventLoop loop;
    QObject::connect(&query, &ServerQuery::serversListed,
                     [&](const QList<ServerInfo>& servers) { outcome.listed += servers; });
    QObject::connect(&query, &ServerQuery::serversUpdated, [&](const QList<ServerInfo>& servers) {
        for (const ServerInfo& info : servers)
            (info.status == ServerStatus::Unresolved ? outcome.unresolved : outcome.updated)
                .append(info);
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
    QElapsedTimer wall;
    wall.start();
    sinceProbe.start();
    probe.start(2);
    query.start(request);
    EXPECT_TRUE(query.isRunning());
    if (whileRunning)
        whileRunning();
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

// Masters that keep sending empty lists, one of them given under two names, a silent one,
// names that do not resolve; servers of today (teams, spectators, the match bot, modes),
// old ones answering plain status, and proxies.
TEST(ServerQuery, ListsEveryServerOfSeveralMastersOnceAndReportsTheSilentOne)
{
    FarmProcess farm({"--servers", "40", "--seed", "7", "--delay", "5-60", "--masters", "3",
                      "--silent-masters", "1", "--junk-entries", "--entries-per-datagram", "7",
                      "--old-percent", "20", "--proxies", "2", "--master-flood", "30"});
    ASSERT_TRUE(farm.ready());
    ServerQuery::Request request;
    request.masters = {{"farm.test", farm.masters[0].port}}; // by name, through the resolver
    request.masters += farm.masters;
    request.masters.append({"nowhere.test", 27000});
    request.servers = {farm.servers[0], {"bad.test", 27500}};
    request.timeoutMs = 600;
    const Outcome outcome = Refresh(request);

    // The lists end a timeout after the masters were asked, however long they flood.
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_LT(outcome.wallMs, 1000);
    // Nothing of the junk entries: 0.0.0.0, port 0 and the repeats.
    ExpectEachServerOnce(outcome, Addresses(farm.servers + farm.proxies));
    EXPECT_EQ(outcome.addresses(ServerStatus::Up), Addresses(farm.servers + farm.proxies));
    EXPECT_EQ(outcome.listed[0].queriedAs, farm.servers[0].toString()); // asked directly
    ASSERT_EQ(outcome.unresolved.size(), 1);
    EXPECT_EQ(std::tie(outcome.unresolved[0].address, outcome.unresolved[0].queriedAs,
                       outcome.unresolved[0].problem),
              std::tuple("", "bad.test:27500", "Host bad.test not found"));
    EXPECT_EQ(outcome.failed,
              (QStringList{"nowhere.test:27000: Host nowhere.test not found",
                           "bad.test:27500: Host bad.test not found",
                           farm.masters[2].toString() + ": no answer within 600 ms"}));
    // Both names of the first master answered; the servers count for one of them.
    ASSERT_EQ(outcome.answered.size(), 3);
    EXPECT_EQ(outcome.answered[0].second + outcome.answered[1].second + outcome.answered[2].second,
              39 + 2);

    int players = 0, spectators = 0;
    QSet<QString> modes, teams;
    for (const ServerInfo& info : outcome.updated) {
        EXPECT_GE(info.ping, 5) << info.address.toStdString();
        EXPECT_LT(info.ping, 600);
        EXPECT_FALSE(info.name.isEmpty());
        EXPECT_GE(info.maxPlayers, 2); // duel servers have two slots
        EXPECT_EQ(info.proxy, farm.proxies.contains(*ParseEndpoint(info.address, 1)));
        players += info.players;
        spectators += info.spectators;
        const auto bots = std::count_if(info.playerList.cbegin(), info.playerList.cend(),
                                        [](const PlayerInfo& p) { return p.bot; });
        if (!info.proxy) {
            EXPECT_EQ(info.playerList.size(), info.players + info.spectators + bots);
        }
        modes.insert(info.mode);
        for (const PlayerInfo& player : info.playerList)
            teams.insert(player.team);
    }
    EXPECT_EQ(players, farm.players);
    EXPECT_EQ(spectators, farm.spectators);
    EXPECT_TRUE(modes.contains("proxy") && modes.contains("duel") && teams.size() > 2);
}

// A query of its own on a worker thread, as the window runs one for the selected server. It
// is deleted in its thread when it has finished.
class WorkerQuery {
public:
    explicit WorkerQuery(const ServerQuery::Request& request)
    {
        auto* query = new ServerQuery(std::make_unique<FakeResolver>());
        query->moveToThread(&m_thread);
        QObject::connect(query, &ServerQuery::serversUpdated, &m_thread,
                         [this](const QList<ServerInfo>& servers) { updated += servers; });
        QObject::connect(query, &ServerQuery::finished, &m_thread, [this] { finished = true; });
        QObject::connect(query, &ServerQuery::finished, query, &QObject::deleteLater);
        m_thread.start();
        QMetaObject::invokeMethod(query, [query, request] { query->start(request); });
    }
    ~WorkerQuery()
    {
        m_thread.quit(); // a finished thread deletes the query's remains
        m_thread.wait();
    }

    QList<ServerInfo> updated;
    bool finished = false;

private:
    QThread m_thread;
};

bool WaitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(ServerQuery, AsksOneServerOnAWorkerThreadBesideARunningRefresh)
{
    FarmProcess farm({"--servers", "2000", "--seed", "4", "--delay", "20-60"});
    ASSERT_TRUE(farm.ready());
    const Endpoint selected{"farm.test", farm.servers[1].port};
    std::optional<WorkerQuery> single;
    const Outcome outcome = Refresh({farm.masters, {}, kDefaultTimeoutMs}, [&] {
        single.emplace(ServerQuery::Request{{}, {selected}, kDefaultTimeoutMs});
    });
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    EXPECT_EQ(outcome.addresses(ServerStatus::Up), Addresses(farm.servers));

    ASSERT_TRUE(WaitFor([&] { return single->finished; }));
    ASSERT_EQ(single->updated.size(), 1);
    const ServerInfo& info = single->updated[0];
    EXPECT_EQ(std::tie(info.address, info.queriedAs, info.status),
              std::tuple(farm.servers[1].toString(), selected.toString(), ServerStatus::Up));
    EXPECT_GE(info.ping, 20);
}

// Checks each farm server against what its behaviour and delay allow: Up with a ping no less
// than its delay and not far above it, or Timeout with the reason; a damaged one may be either.
void ExpectFarmOutcome(const Outcome& outcome, const FarmProcess& farm, int timeoutMs)
{
    QHash<QString, ServerInfo> byAddress;
    for (const ServerInfo& info : outcome.updated)
        byAddress.insert(info.address, info);
    for (const testing::FarmServer& server : farm.serverDetails) {
        const ServerInfo info = byAddress.value(server.endpoint.toString());
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 ms: ping %4")
                         .arg(server.endpoint.toString(), server.behaviour)
                         .arg(server.delayMs)
                         .arg(info.ping)
                         .toStdString());
        // A retry answers only the second query, sent after half the timeout.
        const int answerableMs = server.behaviour == "retry" ? timeoutMs / 2 : timeoutMs;
        if (server.behaviour != "damaged") {
            EXPECT_EQ(info.status, server.behaviour != "silent" && server.delayMs < answerableMs
                                       ? ServerStatus::Up
                                       : ServerStatus::Timeout);
        }
        if (info.status != ServerStatus::Up) {
            EXPECT_EQ(info.problem, QStringLiteral("no answer within %1 ms").arg(timeoutMs));
            continue;
        }
        EXPECT_GE(info.ping, server.delayMs);
#ifndef FENMARCH_UNTIMED
        EXPECT_LE(info.ping, server.delayMs + 40);
#endif
    }
}

TEST(ServerQuery, RetriesTimesOutAndDropsDamagedAndStrayReplies)
{
    FarmProcess farm({"--servers", "60", "--seed", "3", "--delay", "5-40", "--silent-percent", "10",
                      "--retry-percent", "20", "--damaged-percent", "30", "--stray"});
    ASSERT_TRUE(farm.ready());
    ServerQuery::Request request;
    request.masters = farm.masters;
    request.timeoutMs = 500;
    const Outcome outcome = Refresh(request);

    // The stray sender's port was never asked and never shows up.
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    ExpectFarmOutcome(outcome, farm, 500);
    EXPECT_GE(outcome.wallMs, 500);
    EXPECT_LT(outcome.wallMs, 3000);
}

// A reply that comes after the retry was sent may answer either query: the ping is never
// taken from the retry alone. Under the default timeout (a retry after 500 ms): a server
// 520 ms away answers the first query after the retry; one whose first query was lost
// answers the retry 10 ms later; a second lost first query 300 ms away, and one 520 ms away
// whose answer to the retry comes too late.
TEST(ServerQuery, PingsAreNeverShorterThanTheRoundTrip)
{
    FarmProcess farm(
        {"--servers", "4", "--seed", "1", "--retry-percent", "50", "--delays", "520,10,300,520"});
    ASSERT_TRUE(farm.ready());
    const Outcome outcome = Refresh({farm.masters, {}, kDefaultTimeoutMs});
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    ExpectFarmOutcome(outcome, farm, kDefaultTimeoutMs);
    QStringList shown;
    for (const ServerInfo& info : outcome.updated)
        shown.append(info.address + ' ' + QString::number(info.ping));
    std::printf("pings: %s\n", qPrintable(shown.join(", ")));
    QStringList world;
    for (const testing::FarmServer& server : farm.serverDetails)
        world.append(server.behaviour + ' ' + QString::number(server.delayMs));
    EXPECT_EQ(world, (QStringList{"retry 520", "retry 10", "answers 300", "answers 520"}));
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

// The refresh never keeps the thread busy for more than 50 ms at a time. Measured in thread
// CPU time between the ticks of a 2 ms probe, so a loaded machine's scheduling does not count.
TEST(ServerQuery, FiveThousandServersNeverHoldTheThreadFor50Ms)
{
    FarmProcess farm({"--servers", "5000", "--delay", "5-150", "--silent-percent", "5"});
    ASSERT_TRUE(farm.ready());
    const Outcome outcome = Refresh({farm.masters, {}, kDefaultTimeoutMs});
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    EXPECT_EQ(outcome.addresses(ServerStatus::Timeout).size(), 250);
#ifndef FENMARCH_UNTIMED
    EXPECT_LT(outcome.longestHoldNs, 50'000'000);
#endif
    std::printf("5000 servers: %lld ms in all, longest hold %.1f ms of thread time, longest "
                "probe gap %lld ms\n",
                outcome.wallMs, outcome.longestHoldNs / 1e6, outcome.longestGapMs);
}

} // namespace
} // namespace fenmarch
