#include "farm_process.h"
#include "servers/host_resolver.h"
#include "servers/server_query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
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

TEST(ServerQuery, ListsEveryServerOfSeveralMastersOnceAndReportsTheSilentOne)
{
    FarmProcess farm({"--servers", "40", "--seed", "7", "--delay", "5-60", "--masters", "3",
                      "--silent-masters", "1", "--junk-entries", "--entries-per-datagram", "7"});
    ASSERT_TRUE(farm.ready());
    ServerQuery::Request request;
    request.masters = farm.masters;
    request.masters[0].host = "farm.test"; // by name, through the resolver
    request.masters.append({"nowhere.test", 27000});
    request.servers = {farm.servers[0], {"bad.test", 27500}};
    request.timeoutMs = 600;
    const Outcome outcome = Refresh(request);

    EXPECT_EQ(outcome.finished, 1);
    ExpectEachServerOnce(outcome, Addresses(farm.servers));
    EXPECT_EQ(outcome.addresses(ServerStatus::Up), Addresses(farm.servers));
    EXPECT_EQ(outcome.listed[0].queriedAs, farm.servers[0].toString()); // asked directly
    ASSERT_EQ(outcome.unresolved.size(), 1);
    EXPECT_EQ(std::tie(outcome.unresolved[0].address, outcome.unresolved[0].queriedAs,
                       outcome.unresolved[0].problem),
              std::tuple("", "bad.test:27500", "Host bad.test not found"));
    EXPECT_EQ(outcome.failed,
              (QStringList{"nowhere.test:27000: Host nowhere.test not found",
                           "bad.test:27500: Host bad.test not found",
                           farm.masters[2].toString() + ": no answer within 600 ms"}));
    ASSERT_EQ(outcome.answered.size(), 2);
    EXPECT_EQ(outcome.answered[0].second + outcome.answered[1].second, 39);

    int players = 0, spectators = 0;
    for (const ServerInfo& info : outcome.updated) {
        EXPECT_GE(info.ping, 5) << info.address.toStdString();
        EXPECT_LT(info.ping, 600);
        EXPECT_FALSE(info.name.isEmpty());
        EXPECT_GE(info.maxPlayers, 2); // duel servers have two slots
        players += info.players;
        spectators += info.spectators;
        EXPECT_EQ(info.playerList.size(), info.players + info.spectators);
    }
    EXPECT_EQ(players, farm.players);
    EXPECT_EQ(spectators, farm.spectators);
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
    const QSet<QString> timedOut = outcome.addresses(ServerStatus::Timeout);
    // 6 silent ones, and the damaged ones whose reply is no status reply at all (a wrong
    // type, or cut short before its header ends): at most 18 damaged in all.
    EXPECT_GE(timedOut.size(), 6);
    EXPECT_LE(timedOut.size(), 6 + 18);
    // The 12 that answer only a retry, the 18 that answer at once, and some damaged ones.
    EXPECT_GE(outcome.addresses(ServerStatus::Up).size(), 60 - 6 - 18);
    EXPECT_GE(outcome.wallMs, 500);
    EXPECT_LT(outcome.wallMs, 3000);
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
